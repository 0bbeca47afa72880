// UTF-8 (project files, payload names) to the 8-bit code pages the stub reads.
#pragma once
#include <cstddef>
#include <string>

struct CodePageResult {
  bool ok = false;
  std::string bytes;   // the converted text when ok
  size_t badOffset = 0;  // byte offset in the UTF-8 input of the first character that failed
};

// Strict: a character the code page cannot represent fails the conversion
// instead of becoming a look-alike or "?".
CodePageResult ConvertFromUtf8(const std::string& utf8, int codePage);

// For display: the code page's bytes as UTF-8; bytes it cannot map become '?'.
std::string ConvertToUtf8(const std::string& bytes, int codePage);

// True when every byte of the text is a character of the code page: names
// stored in another page often are not (a western 0x82 is half a Chinese
// character).
bool ReadsInCodePage(const std::string& bytes, int codePage);

// True when this build can convert to the code page at all.
bool CodePageSupported(int codePage);

// The OEM code page that goes with an ANSI code page (entry names are stored
// in it); 0 when the pair is unknown.
int OemCodePageFor(int ansiCodePage);

// Another OEM code page that Windows machines of the same ANSI code page use
// (a US Windows 437 where Western Europe has 850); 0 when there is none.
int NeighbourOemCodePage(int ansiCodePage);

// "U+4E2D '中'" for the character at a byte offset of a UTF-8 text, for messages.
std::string DescribeCharacterAt(const std::string& utf8, size_t offset);
