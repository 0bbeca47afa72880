/*
 * Prompts for a password on a POSIX terminal with echo turned off through termios, then restores
 * the saved settings.
 */
#ifndef _WIN32
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "builder/util/password_input.h"

bool CanPromptForPassword() { return isatty(0) != 0; }

bool PromptForPassword(const std::string& prompt, std::string& password) {
  std::fprintf(stderr, "%s", prompt.c_str());
  std::fflush(stderr);
  termios saved{};
  // If standard input is not a terminal, tcgetattr fails, and the line is read with the settings
  // left untouched.
  bool restore = tcgetattr(0, &saved) == 0;
  if (restore) {
    termios quiet = saved;
    quiet.c_lflag &= ~(tcflag_t)ECHO;
    tcsetattr(0, TCSAFLUSH, &quiet);
  }
  bool ok = static_cast<bool>(std::getline(std::cin, password));
  if (restore) tcsetattr(0, TCSAFLUSH, &saved);
  // Ends the prompt line, since the Enter key was not echoed.
  std::fprintf(stderr, "\n");
  return ok;
}
#endif
