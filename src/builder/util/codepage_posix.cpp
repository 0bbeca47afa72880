/*
 * Implements the code-page conversions with iconv on non-Windows builds, naming a page "CP"
 * followed by its number. Each function opens its own conversion descriptor and closes it before
 * it returns. When iconv cannot open a page, ConvertToUtf8 returns the bytes unchanged,
 * ReadsInCodePage answers false, and ConvertFromUtf8 fails with badOffset 0.
 */
#ifndef _WIN32
#include <errno.h>
#include <iconv.h>

#include <string>

#include "builder/util/codepage.h"

namespace {

// For example, 1252 becomes "CP1252".
std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

bool CodePageSupported(int codePage) {
  iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-8");
  if (cd == (iconv_t)-1) return false;
  iconv_close(cd);
  return true;
}

std::string ConvertToUtf8(const std::string& bytes, int codePage) {
  iconv_t cd = iconv_open("UTF-8", IconvName(codePage).c_str());
  if (cd == (iconv_t)-1) return bytes;
  std::string out;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char buffer[256];
  // Output is collected in 256-byte chunks. E2BIG only means the chunk is full, and the loop
  // carries on from where iconv stopped.
  while (inLeft > 0) {
    char* dst = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    // Any other error skips one input byte and writes '?' in its place, so the loop always moves
    // forward.
    if (rc == (size_t)-1 && errno != E2BIG) {  // a byte the page does not map
      out += '?';
      in++;
      inLeft--;
    }
  }
  iconv_close(cd);
  return out;
}

bool ReadsInCodePage(const std::string& bytes, int codePage) {
  iconv_t cd = iconv_open("UTF-8", IconvName(codePage).c_str());
  if (cd == (iconv_t)-1) return false;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  bool clean = true;
  while (clean && inLeft > 0) {
    char buffer[256];
    char* dst = buffer;
    size_t outLeft = sizeof buffer;
    // E2BIG only means the buffer is full; any other error ends the scan with false.
    clean = iconv(cd, &in, &inLeft, &dst, &outLeft) != (size_t)-1 || errno == E2BIG;
  }
  iconv_close(cd);
  return clean;
}

CodePageResult ConvertFromUtf8(const std::string& utf8, int codePage) {
  CodePageResult result;
  iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-8");
  if (cd == (iconv_t)-1) return result;
  // A single iconv call with no loop, so the buffer must hold all the output at once.
  std::string out(utf8.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = &out[0];
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  // After an error, in stops at the first character that was not converted. When iconv only
  // reports replacements, it has consumed all the input, so badOffset is then the input's length.
  if (rc == (size_t)-1 || rc != 0) {
    // rc > 0 counts irreversible conversions: glibc replaced a character.
    result.badOffset = (size_t)(in - utf8.data());
    return result;
  }
  out.resize(out.size() - outLeft);
  result.ok = true;
  result.bytes = std::move(out);
  return result;
}
#endif
