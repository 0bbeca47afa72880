/*
 * Serves the extraction engine on a terminal. Engine texts map to fixed English strings, messages
 * go to stderr, and questions are read from stdin. Progress is a single stderr line redrawn with a
 * carriage return. lineDrawn_ records whether that line is showing, and every method that prints
 * anything else clears it first. SetStatus supplies the name the progress line shows, and
 * SetOwnerStatus the summary that RunExtract prints. ShowMessage and AskNextVolume count messages,
 * and EndProgress records a cancel, so that RunExtract can choose the exit status. On systems
 * other than Windows, names are converted to UTF-8 and "\" is shown as "/".
 */
#include "builder/commands/extract_terminal_host.h"

#include <cstdio>
#include <ctime>
#include <iostream>

#include <fmt/format.h>

#include "archive/cipher.h"
#include "builder/util/codepage.h"
#include "builder/util/entry_name_pages.h"
#include "builder/util/failure.h"
#include "builder/util/password_input.h"
#include "common/resource_ids.h"
#include "startup/settings.h"

namespace {

// The stub's texts for the terminal: its English ones as they stand, the
// others in English.
const char* TerminalText(u32 id) {
  // An id not in this switch yields an empty string. ShowMessage then prints an empty caption.
  switch (id) {
    case kStrError: return "Error";
    case kStrNoArchiveData: return "Couldn't find attached archive data.";
    case kStrErrorRetrievingName: return "Error retrieving filename.";
    case kStrErrorChangingDir: return "Error changing directory";
    case kStrErrorOpeningFile: return "Error opening file...";
    case kStrErrorClosingFile: return "Error closing file.";
    case kStrOutOfMemory: return "Not enough memory to extract the files!";
    case kStrReadError: return "Read error";
    case kStrArchiveDamaged: return "Cannot extract: the archive is damaged";
    case kStrWriteError: return "Error writing file %s. Is there enough free space on the destination drive?";
    case kStrUnknownMethod: return "Unknown compression method";
    case kStrCannotExtract: return "Cannot extract ..";
    case kStrCrcPassed: return "CRC validation passed on all file( s )... Setup successful";
    case kStrCrcFailed: return "The hilited file( s ) failed CRC validation";
    case kStrInstallStatus: return "Install: ";
    case kStrFileInfo: return "%dKB, modified %s";
    default: return "";
  }
}

// The string is built from Length bytes rather than stopping at the first zero byte.
std::string Str(const Text& text) { return std::string(text.c_str(), (size_t)text.Length()); }

// The engine writes paths with "\"; show them the way this system writes them.
std::string PathForDisplay(const Text& path) {
  std::string s = Str(path);
#ifndef _WIN32
  for (char& c : s)
    if (c == '\\') c = '/';
#endif
  return s;
}

// This is false on end of input, for example when stdin is closed or redirected from an empty
// file.
bool ReadAnswer(std::string& answer) {
  if (!std::getline(std::cin, answer)) return false;
  return true;
}

}  // namespace

u8 OverwritePolicyFor(OverwriteChoice choice, u8 packagePolicy) {
  switch (choice) {
    case OverwriteChoice::Always: return 4;
    case OverwriteChoice::Never: return 3;
    case OverwriteChoice::Newer: return 0;
    case OverwriteChoice::Ask: return 1;
    case OverwriteChoice::Package: break;
  }
  // Package falls through to the data block's own policy. Every other choice maps to the engine's
  // fixed value for it.
  return packagePolicy;
}

TerminalExtractHost::TerminalExtractHost(std::string package, bool showProgress, int codePage)
    : package_(std::move(package)), showProgress_(showProgress), codePage_(codePage) {}

// Linux file names are UTF-8, as list shows them (names are stored in the
// OEM page of the package's code page); Windows takes the bytes as they are.
// The conversion adds no separators or dots: only bytes above 127 change.
Text TerminalExtractHost::NameOnDisk(const Text& name) {
#ifdef _WIN32
  return name;
#else
  // The UTF-8 bytes replace the stored ones. Names that are pure ASCII come back unchanged.
  return Text(EntryNameAsUtf8(Str(name), codePage_).c_str());
#endif
}

Text TerminalExtractHost::PackagePath() { return Text(package_.c_str()); }

Text TerminalExtractHost::LoadText(u32 id) { return Text(TerminalText(id)); }

void TerminalExtractHost::ShowMessage(u32 captionId, const Text& text, MessageIcon icon) {
  ClearProgressLine();
  // Each message is counted so that RunExtract exits with status 1 after any message.
  messages_++;
  std::string body = PathForDisplay(text);
  // Newlines become spaces so that each message fits on one line of stderr.
  for (char& c : body)
    if (c == '\n') c = ' ';
  fmt::print(stderr, "quorvix extract: {}: {}\n", TerminalText(captionId), body);
}

// Only the second text is kept. It becomes the name that the next progress line shows.
void TerminalExtractHost::SetStatus(const Text& first, const Text& second) { current_ = PathForDisplay(second); }

void TerminalExtractHost::SetOwnerStatus(const Text& text) { summary_ = Str(text); }

void TerminalExtractHost::SetProgress(i32 percent) {
  if (!showProgress_) return;
  const int width = 30;
  // percent is scaled to 30 cells. For example, 50 gives 15 '#' and 15 '.'.
  int filled = percent * width / 100;
  // A name over 40 characters keeps its last 37, after "...", which makes 40 in all.
  std::string name = current_.size() > 40 ? "..." + current_.substr(current_.size() - 37) : current_;
  fmt::print(stderr, "\r[{}{}] {:3}% {:<40}", std::string(filled, '#'), std::string(width - filled, '.'), percent,
             name);
  std::fflush(stderr);
  lineDrawn_ = true;
}

// The progress line is at most 1+30+2+3+2+40 = 78 characters, so 80 spaces blank it completely.
void TerminalExtractHost::ClearProgressLine() {
  if (!lineDrawn_) return;
  fmt::print(stderr, "\r{:80}\r", "");
  lineDrawn_ = false;
}

// The five answers of the file-exists question.
FileExistsAnswer TerminalExtractHost::AskFileExists(const FileExistsQuestion& question) {
  ClearProgressLine();
  fmt::print(stderr, "{} exists ({}); the package holds {}.\n", PathForDisplay(question.path),
             Str(question.existingInfo), Str(question.newInfo));
  // Only the exact single letters are accepted; anything else, such as "yes", asks again. End of
  // input stops the loop by keeping the file.
  for (;;) {
    fmt::print(stderr, "Replace it? [y]es, [n]o, [a]ll, n[o]ne, only [f]iles not newer: ");
    std::string answer;
    if (!ReadAnswer(answer)) {
      fmt::print(stderr, "\n");
      return KeepThisFile;  // no terminal: keep the file
    }
    if (answer == "y") return ReplaceThisFile;
    if (answer == "n") return KeepThisFile;
    if (answer == "a") return ReplaceAllFiles;
    if (answer == "o") return KeepAllFiles;
    if (answer == "f") return ReplaceOlderFiles;
  }
}

bool TerminalExtractHost::AskPassword(const Text& entryName, char* password) {
  ClearProgressLine();
  std::string name = PathForDisplay(entryName);
  // Without a terminal, the entry gets no password, and the engine treats the entry as cancelled.
  if (!CanPromptForPassword()) {
    fmt::print(stderr, "quorvix extract: {} is encrypted; give the password with --password-file FILE\n", name);
    return false;
  }
  std::string typed;
  if (!PromptForPassword(fmt::format("Password for {}: ", name), typed)) return false;
  try {
    // The typed text is converted to the package's code page before use, so the check sees the
    // same bytes the builder stored.
    std::string bytes = PasswordForPackage(typed, codePage_, "the typed password");
    // snprintf writes at most kMaxPasswordLength bytes plus the terminator. The engine's buffer
    // must hold kMaxPasswordLength + 1 bytes, and a longer password is cut short.
    std::snprintf(password, kMaxPasswordLength + 1, "%s", bytes.c_str());
    WipeString(bytes);
    WipeString(typed);
    return true;
  } catch (const BuildFailure& e) {
    WipeString(typed);
    fmt::print(stderr, "quorvix extract: {}\n", e.what());
    return false;
  }
}

bool TerminalExtractHost::AskNextVolume(const Text& expectedPath, Text& answer) {
  ClearProgressLine();
  fmt::print(stderr, "quorvix extract: the next volume is missing: {}\n"
                     "  hint: put every volume of the set beside the first one\n",
             expectedPath.c_str());
  messages_++;
  // The answer is never filled in. Returning false gives up on the set, and the message count
  // makes the exit status 1.
  return false;
}

Text TerminalExtractHost::DateTimeText(u32 dosTime) {
  struct tm when = {};
  // Bits 25 to 31 count years from 1980 and tm_year counts from 1900, so 80 is added. For example,
  // a stored 45 becomes 125, which is 2025.
  when.tm_year = (int)((dosTime >> 25) & 0x7F) + 80;
  when.tm_mon = (int)((dosTime >> 21) & 0x0F) - 1;
  when.tm_mday = (int)((dosTime >> 16) & 0x1F);
  when.tm_hour = (int)((dosTime >> 11) & 0x1F);
  when.tm_min = (int)((dosTime >> 5) & 0x3F);
  // Seconds are stored halved, so a stored 10 shows as 20.
  when.tm_sec = (int)(dosTime & 0x1F) * 2;
  bool valid = when.tm_mon >= 0 && when.tm_mon < 12 && when.tm_mday >= 1 && when.tm_hour < 24 &&
               when.tm_min < 60 && when.tm_sec < 60;
  // A time outside the checked ranges shows the current local time instead. A zero month is one
  // such case, since it becomes -1.
  if (!valid) {
    time_t now = time(nullptr);
    when = *localtime(&now);
  }
  return Text(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", when.tm_year + 1900, when.tm_mon + 1,
                          when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec)
                  .c_str());
}

// Everything lands below the output folder: the package's folder map names
// folders of the target machine, which mean nothing here.
Text TerminalExtractHost::DestinationFolder(const Text& name, const Text& destination) { return destination; }
