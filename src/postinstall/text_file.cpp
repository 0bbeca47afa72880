/*
 * Success needs the whole length written and a successful close.
 */
#include "postinstall/text_file.h"

#include "platform/file_io.h"

bool WriteTextFile(const char* path, const Text& text) {
  FileHandle file = FileCreateWrite(path);
  if (!file) return false;
  bool written = FileWrite(file, text.c_str(), text.Length()) == text.Length();
  return FileClose(file) && written;
}
