// qxmarker FILE [WORDS...]: appends one line to FILE (created when missing):
// the working folder, then the words. The end-to-end tests start it as the
// program an installation runs and read back when, where and how often it ran.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: qxmarker FILE [WORDS...]\n", stderr);
    return 2;
  }
  char folder[MAX_PATH + 1] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  std::FILE* f = std::fopen(argv[1], "ab");
  if (!f) return 1;
  std::fprintf(f, "%s", folder);
  for (int i = 2; i < argc; i++) std::fprintf(f, " %s", argv[i]);
  std::fprintf(f, "\n");
  std::fclose(f);
  return 0;
}
