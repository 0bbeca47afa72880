// Passwords for the builder: typed at the terminal without echo, or read from
// a file. Never taken from the command line, where process lists show it.
#pragma once
#include <string>

// Whether standard input is a terminal a password can be typed at.
bool CanPromptForPassword();
// Shows prompt on stderr and reads a line from the terminal with echo off.
// False when nothing could be read (end of input).
bool PromptForPassword(const std::string& prompt, std::string& password);
// The first line of the file, without its line end; throws BuildFailure
// naming the file when it cannot be read.
std::string ReadPasswordFile(const std::string& path);
// Overwrites the string's characters before it is released.
void WipeString(std::string& text);

// The password as the installer holds it: in the package's ANSI code page, at
// most 24 bytes (the password question takes no more), not empty. Throws
// BuildFailure naming where the password came from and what to change.
std::string PasswordForPackage(std::string utf8, int codePage, const std::string& where);
