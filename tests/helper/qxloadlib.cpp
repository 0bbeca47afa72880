// qxloadlib NAME: loads a DLL by its bare name, the way a program without any
// protection does, and prints where it came from. The DLL-planting test runs it
// as the control: the planted DLL is found beside a program that does not
// restrict its search.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: qxloadlib NAME\n", stderr);
    return 2;
  }
  HMODULE module = LoadLibraryA(argv[1]);
  if (!module) return 1;
  char path[MAX_PATH] = "";
  GetModuleFileNameA(module, path, MAX_PATH);
  std::printf("%s\n", path);
  return 0;
}
