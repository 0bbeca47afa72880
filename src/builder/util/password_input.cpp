/*
 * Reads a password from a file and turns a UTF-8 password into the code-page bytes the installer
 * checks, wiping each copy it drops along the way, including before it throws.
 */
#include "builder/util/password_input.h"

#include <fstream>
#include <iostream>

#include "archive/cipher.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"
#include "decode/block_cipher.h"

std::string ReadPasswordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "", "cannot read the password file", "check the path and its rights");
  std::string password;
  // Only the first line is read; anything after it is ignored.
  std::getline(in, password);
  // Drops the carriage return of a file with CRLF line ends.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  // Drops a UTF-8 byte order mark that an editor may have written at the start.
  if (password.compare(0, 3, "\xEF\xBB\xBF") == 0) password.erase(0, 3);
  return password;
}

void WipeString(std::string& text) {
  if (!text.empty()) WipeSecret(&text[0], text.size());
  text.clear();
}

std::string PasswordForPackage(std::string utf8, int codePage, const std::string& where) {
  if (utf8.empty()) Fail(where, "password", "the password is empty", "give the password the installer will ask for");
  CodePageResult converted = ConvertFromUtf8(utf8, codePage);
  // The UTF-8 copy is wiped right after the conversion, before either failure can throw.
  WipeString(utf8);
  if (!converted.ok) {
    WipeString(converted.bytes);
    Fail(where, "password", fmt::format("the password has a character that code page {} cannot hold", codePage),
         "the installer takes the password in the package's code page; use its characters, e.g. ASCII letters "
         "and digits");
  }
  if (converted.bytes.size() > (size_t)kMaxPasswordLength) {
    // The length is kept before the wipe, because wiping clears the string and the message still
    // needs the size.
    size_t length = converted.bytes.size();
    WipeString(converted.bytes);
    Fail(where, "password",
         fmt::format("the password takes {} bytes in code page {}; the installer accepts at most {}", length,
                     codePage, kMaxPasswordLength),
         "use a shorter password (a character outside ASCII may take two bytes)");
  }
  return converted.bytes;
}
