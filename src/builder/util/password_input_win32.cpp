/*
 * Prompts for a password on a Windows console with echo turned off through the console mode, then
 * restores the saved mode.
 */
#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "builder/util/password_input.h"

bool CanPromptForPassword() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool PromptForPassword(const std::string& prompt, std::string& password) {
  std::fprintf(stderr, "%s", prompt.c_str());
  std::fflush(stderr);
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD saved = 0;
  bool restore = GetConsoleMode(input, &saved) != 0;
  // Clearing ENABLE_ECHO_INPUT hides what is typed. Without a console, GetConsoleMode fails and
  // nothing is changed.
  if (restore) SetConsoleMode(input, saved & ~(DWORD)ENABLE_ECHO_INPUT);
  bool ok = static_cast<bool>(std::getline(std::cin, password));
  if (restore) SetConsoleMode(input, saved);
  // A console line may end in '\r'; it is dropped so that it does not become part of the password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  std::fprintf(stderr, "\n");
  return ok;
}
#endif
