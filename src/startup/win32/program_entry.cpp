// The program's first code, in place of the C runtime's start-up files (the
// stub links with -nostartfiles). Those files bring thread-local storage
// support, pseudo-relocation, command-line globbing, the console's standard
// streams and a floating-point error handler: about 9 KB that the stub never
// uses, since it reads its command line and environment through Win32 and
// msvcrt.dll sets itself up when it is loaded.
#include <windows.h>
#include <stdint.h>
#include <stdlib.h>

extern "C" {
int __cdecl __set_app_type(int);

// The start-up files carry atexit, through which the static objects register
// their destructors. Here nothing is registered, and link-time optimisation
// drops the destructor calls (0.3 KB): every one of them only gives memory
// back, which Windows does anyway when the process ends. A static object
// whose destructor has work to do (closing or writing a file) does not belong
// in the stub: finish such work before returning from WinMain.
int __cdecl atexit(void (__cdecl*)(void)) { return 0; }

// The static constructors, which the linker lists between a -1 (or a count)
// and a 0, run last to first. Each registers its object's destructor through
// atexit (which keeps none); the stub puts nothing into the destructor list.
typedef void (*StaticConstructor)(void);
extern StaticConstructor __CTOR_LIST__[];

static void RunStaticConstructors(void) {
  uintptr_t count = (uintptr_t)__CTOR_LIST__[0];
  if (count == (uintptr_t)-1)
    for (count = 0; __CTOR_LIST__[count + 1]; count++) {
    }
  for (; count >= 1; count--) __CTOR_LIST__[count]();
}

// The linker's default entry point for a GUI program.
void WinMainCRTStartup(void) {
  const int kGuiApplication = 2;  // runtime errors are shown in a message box
  __set_app_type(kGuiApplication);
  // The floating-point unit as the usual start-up leaves it (the library's
  // _fpreset is this one instruction, with unwind tables).
  __asm__ __volatile__("fninit");
  RunStaticConstructors();
  // WinMain reads its command line and instance itself.
  exit(WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT));
}
}
