// A small INI file editor: sets one key and keeps every other line of the file
// (other sections, comments, their order) as it was.
#pragma once
#include "common/text.h"

class IniText {
 public:
  explicit IniText(const Text& content) : content_(content) {}
  // Sets key=value in the section, replacing a key of the same name (letter
  // case ignored); a missing section is added at the end.
  void WriteString(const Text& section, const Text& key, const Text& value);
  const Text& Content() const { return content_; }

 private:
  Text content_;
};

// Reads a whole file, applies the change and writes it back; false when the
// file cannot be written.
bool WriteIniString(const char* path, const Text& section, const Text& key, const Text& value);
