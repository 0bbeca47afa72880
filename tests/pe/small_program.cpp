// A program of four sections (code with read-only data, imports with
// initialised data, zeroed data, relocations), linked like the stub and small
// enough for scripts/pe-headers.py to move its headers as it moves the i686
// stub's. Under Wine it shows that such a file still loads at a random base,
// imports, reads its data and exits with 42.
#include <windows.h>

namespace {
int Counter = 5;                                // initialised data
char Buffer[64];                                // zeroed data
const char* volatile Pointer = "headers moved";  // a relocated pointer
}  // namespace

extern "C" void Start() {
  lstrcpyA(Buffer, Pointer);
  lstrcatA(Buffer, "\n");
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), Buffer, lstrlenA(Buffer), &written, nullptr);
  ExitProcess(Counter + 37);
}
