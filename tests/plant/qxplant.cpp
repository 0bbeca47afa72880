// qxplant.dll: a DLL planted beside a package under the name of a DLL the
// stub or the shell loads. When any program loads it, it appends the
// program's path to C:\planted.txt; the end-to-end test expects no such line
// from the stub.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char program[MAX_PATH + 2];
  DWORD n = GetModuleFileNameA(nullptr, program, MAX_PATH);
  program[n++] = '\r';
  program[n++] = '\n';
  HANDLE log = CreateFileA("C:\\planted.txt", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log != INVALID_HANDLE_VALUE) {
    DWORD written;
    WriteFile(log, program, n, &written, nullptr);
    CloseHandle(log);
  }
  return TRUE;
}
