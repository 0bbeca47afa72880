// The program's first code, in place of the C runtime's start-up files (the
// stub links with -nostartfiles). Those files bring thread-local storage
// support, pseudo-relocation, command-line globbing, the console's standard
// streams and a floating-point error handler: about 9 KB that the stub never
// uses, since it reads its command line and environment through Win32 and
// msvcrt.dll sets itself up when it is loaded.
#include <windows.h>
#include <stdlib.h>

extern "C" {
void __main(void);     // runs the static constructors and registers their destructors
void _fpreset(void);   // the floating-point unit as the usual start-up leaves it
int __cdecl __set_app_type(int);
typedef int(__cdecl* ExitFunction)(void);
ExitFunction __cdecl _onexit(ExitFunction);

// The start-up files carry atexit; static destructors are registered through it.
int __cdecl atexit(void (__cdecl* function)(void)) {
  return _onexit(reinterpret_cast<ExitFunction>(function)) ? 0 : -1;
}

// The linker's default entry point for a GUI program.
void WinMainCRTStartup(void) {
  const int kGuiApplication = 2;  // runtime errors are shown in a message box
  __set_app_type(kGuiApplication);
  _fpreset();
  __main();
  // WinMain reads its command line and instance itself; exit runs the
  // destructors of the static objects, as returning from main would.
  exit(WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT));
}
}
