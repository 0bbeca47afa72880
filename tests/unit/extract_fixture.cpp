/*
 * Builds small archives byte by byte for the extraction tests, implements the recording host's
 * answers, and drives a scan-then-extract run in a fresh temporary folder. An archive is a main
 * header followed by one file block per entry or volume part. Each block starts with the low 16
 * bits of the CRC register over its body and the body's 16-bit length, then the body, with any
 * stored data appended after it. SetUp must run before Run or ScanAndExtract, which share one
 * reader and one options set, and TearDown deletes the whole temporary tree.
 */
#include "extract_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "archive/archive_reader.h"
#include "archive/cipher.h"
#include "archive/crc.h"
#include "archive/volumes.h"
#include "builder/archive/entry_cipher.h"
#include "common/message_format.h"
#include "extract/extraction.h"
#include "postinstall/uninstall_log.h"
#include "startup/settings.h"
#include "startup/startup_state.h"

namespace extract_test {

namespace {

// Little-endian, low byte first: 0x1234 gives bytes 0x34 then 0x12. Put32 and Put64 build on it,
// low half first.
void Put16(std::string& s, uint32_t v) {
  s += (char)(v & 0xFF);
  s += (char)((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
void Put64(std::string& s, uint64_t v) {
  Put32(s, (uint32_t)v);
  Put32(s, (uint32_t)(v >> 32));
}

// Reflected CRC-32 with polynomial 0xEDB88320, starting at all ones and left without final
// inversion; empty data gives 0xFFFFFFFF.
uint32_t Register(const std::string& data) {
  uint32_t reg = 0xFFFFFFFF;
  for (unsigned char c : data) {
    reg ^= c;
    for (int k = 0; k < 8; k++) reg = (reg >> 1) ^ ((reg & 1) ? 0xEDB88320u : 0);
  }
  return reg;
}

// body: everything from the type byte on.
std::string Block(const std::string& body) {
  std::string out;
  // The header check covers only the body, never the stored data appended behind the block.
  Put16(out, Register(body) & 0xFFFF);
  Put16(out, (uint32_t)body.size());
  return out + body;
}

std::string FileBlock(const TestEntry& e, std::string stored, bool continues) {
  // Only an entry with a non-empty password is enciphered. It is first padded to EncryptedSize, so
  // the stored-size field below records the padded size.
  if (e.encrypted && !e.password.empty()) {
    stored.resize(EncryptedSize(stored.size()));
    EntryCipher(e.password).Encrypt((u8*)&stored[0], stored.size());
  }
  // 0x0001 and 0x0004 are set on every block; 0x4000 marks an encrypted entry and 0x2000 one that
  // continues in the next volume.
  uint16_t flags = 0x0001 | 0x0004 | (e.encrypted ? 0x4000 : 0) | (continues ? 0x2000 : 0);
  std::string body;
  body += (char)3;
  Put16(body, flags);
  Put64(body, stored.size());
  Put64(body, e.data.size());
  Put32(body, e.dosTime);
  Put32(body, e.attributes);
  // Computed over the unpacked data; XOR with 0x1234 makes it fail on purpose when badCrc is set.
  Put32(body, CheckValue(e.data) ^ (e.badCrc ? 0x1234u : 0));
  body += (char)e.method;
  body += (char)0;                // quality
  Put16(body, e.dictExponent);    // method parameters
  Put16(body, 0);                 // reserved
  Put16(body, (uint32_t)e.name.size());
  body += e.name;
  return Block(body) + stored;
}

// Method 0 stores the data itself; any other method stores the given packed bytes.
std::string FileBlock(const TestEntry& e) { return FileBlock(e, e.method == 0 ? e.data : e.packed, false); }

std::string MainHeader(uint16_t flags) {
  std::string main;
  main += (char)0;
  Put16(main, flags);
  main += "**QRX**";
  return Block(main);
}

}  // namespace

uint32_t CheckValue(const std::string& data) { return Register(data); }

std::string ArchiveBytes(const std::vector<TestEntry>& entries, bool solid) {
  // 0x8000 marks a solid archive; VolumeBytes adds 0x0800 for a multi-volume one.
  std::string out = MainHeader(solid ? 0x8000 : 0);
  for (const TestEntry& e : entries) out += FileBlock(e);
  return out;
}

std::string VolumeBytes(const std::vector<VolumePart>& parts, bool solid) {
  std::string out = MainHeader(0x0800 | (solid ? 0x8000 : 0));
  for (const VolumePart& p : parts) {
    const std::string& stored = p.entry.method == 0 ? p.entry.data : p.entry.packed;
    // Each part's header gives only the size of its slice, while the unpacked size and check value
    // stay those of the whole entry.
    out += FileBlock(p.entry, stored.substr(p.from, p.length), p.continues);
  }
  return out;
}

std::string OtherBlock(uint8_t type) {
  std::string body;
  body += (char)type;
  Put16(body, 0);
  body += "note";
  return Block(body);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Text RecordingHost::LoadText(u32 id) {
  // These two ids return format strings, so tests see formatted arguments; any other id yields
  // "text N".
  if (id == 65399) return Text("%dKB|%s");
  if (id == 65369) return Text("write error %s");
  return FormatNumber("text %d", id);
}

FileExistsAnswer RecordingHost::AskFileExists(const FileExistsQuestion& question) {
  fileExistsAsked++;
  lastFileExists = question;
  return (FileExistsAnswer)fileExistsAnswer;
}

UsePasswordAnswer RecordingHost::AskUsePassword(const Text& entryName) {
  passwordQuestions.push_back(std::string("use ") + entryName.c_str());
  return usePasswordAnswer;
}

bool RecordingHost::AskPassword(const Text& entryName, char* password) {
  passwordQuestions.push_back(std::string("password ") + entryName.c_str());
  // With no passwords left, the question is treated as cancelled. Longer passwords are cut to
  // kMaxPasswordLength characters.
  if (passwordsTyped.empty()) return false;
  std::snprintf(password, kMaxPasswordLength + 1, "%s", passwordsTyped.front().c_str());
  passwordsTyped.erase(passwordsTyped.begin());
  return true;
}

Text RecordingHost::DateTimeText(u32 dosTime) { return FormatNumber("%d", dosTime); }

bool RecordingHost::ReplaceAtRestart(const Text& checkedFile, const Text& target, Text& waitingFile) {
  auto native = [](std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  };
  // Set before any failure, so a refused or failed rename still reports the checked file.
  waitingFile = checkedFile;
  if (restartFails) return false;
  scheduled.push_back(std::string(checkedFile.c_str()) + " -> " + target.c_str());
  // The stub's service renames the file for the restart and leaves it there.
  Text waiting = target + substituteSuffix.c_str();
  // Backslashes become slashes for the host file system.
  if (std::rename(native(checkedFile.c_str()).c_str(), native(waiting.c_str()).c_str()) != 0) return false;
  waitingFile = waiting;
  return true;
}

void ExtractTest::SetUp() {
  BuildCrcTable();
  // mkdtemp fills in the X's in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/qx-extract-XXXXXX";
  root_ = mkdtemp(pattern);
  dest_ = root_ / "dest";
  fs::create_directories(dest_);
  host_.package = (root_ / "package.bin").string();
  SetStartValues();
  reader_.reset(new TArchiveReader());
  options_ = DefaultExtractOptions();
  options_.Destination = Text(dest_.c_str());
  options_.OverwriteMode = 2;
  options_.PasswordMode = 0;
  scan_ = ArchiveScan();
  result_ = ExtractResult();
}

void ExtractTest::TearDown() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ExtractTest::Run(const std::string& archive) {
  WriteFile(host_.package, archive);
  ScanAndExtract();
}

void ExtractTest::ScanAndExtract() {
  SetVolumePath(*reader_, host_.package.c_str());
  scan_ = ScanArchive(*reader_, options_.ArchiveStart);
  if (!scan_.NamesHaveFolders) host_.DropKeepFolders();
  options_.TotalSize = scan_.TotalSize;
  options_.DictExponent = scan_.DictExponent;
  options_.OverwritePolicy = Settings.OverwritePolicy;
  options_.Record = ActiveUninstallLog();
  // Set again before extraction, because the scan has already read through the same reader.
  SetVolumePath(*reader_, host_.package.c_str());
  result_ = ExtractArchive(host_, *reader_, options_);
}

std::vector<uint32_t> ExtractTest::Captions() const {
  std::vector<uint32_t> captions;
  for (const Message& m : host_.messages) captions.push_back(m.caption);
  return captions;
}

}  // namespace extract_test
