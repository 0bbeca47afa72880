// quorvix: the command-line builder. Filled in by the builder work.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("quorvix: nothing here yet");
  return 0;
}
