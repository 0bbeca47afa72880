// Small operations on paths and texts that many parts of the installer share.
// Texts are 8-bit in the system code page; none of these reports an error.
#pragma once
#include "common/text.h"
#include "common/types.h"

// How much of the path is its folder: up to and including its last "\" or
// ":"; 0 when it has neither.
i32 FolderPartLength(const Text& path);
// The path up to and including its last "\"; empty when it has none. Unlike
// FolderPartLength a ":" does not end it, so "C:name" gives "".
Text UpToLastBackslash(const Text& path);
// A "\" or a "/" anywhere in the name.
bool HasFolderSeparator(const Text& name);
// The text without the spaces at its start and end.
Text TrimSpaces(const Text& text);
// Appends "\" unless the text is empty or already ends with one.
Text AddBackslash(const Text& text);
// Drops the zero bytes at the end of a text copied out of a fixed buffer.
Text StripTrailingNuls(const Text& text);
void RemoveChar(Text& text, char c);
// The text without any double quote.
Text Unquote(const Text& text);
// Quotes removed, then the whole text put in quotes when it holds a space.
Text QuoteIfSpaces(const Text& text);
// Lower case, then each word's first letter (after a space, "/" or "\") in
// upper case; only the letters a to z are raised.
Text CapitalizeWords(const Text& text);
// The number the text's digits 0 to 9 form, in order; 0 without digits, and 0
// when they do not fit in 32 bits.
i32 DigitsValue(const Text& text);
// The first length bytes of the buffer, cut at the first zero byte.
Text TextFromBuffer(const void* buffer, u16 length);
void SlashesToBackslashes(Text& text);
