#include "extract_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "archive/archive_file.h"
#include "archive/crc.h"
#include "decode/cipher.h"
#include "decode/decoder.h"
#include "dialogs/dialog_state.h"
#include "extract/extraction.h"
#include "extract/message_format.h"
#include "startup/settings.h"
#include "startup/startup_state.h"

namespace extract_test {

namespace {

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
  Put16(out, Register(body) & 0xFFFF);
  Put16(out, (uint32_t)body.size());
  return out + body;
}

std::string FileBlock(const TestEntry& e) {
  const std::string& stored = e.method == 0 ? e.data : e.packed;
  uint16_t flags = 0x0001 | 0x0004 | (e.encrypted ? 0x4000 : 0);
  std::string body;
  body += (char)3;
  Put16(body, flags);
  Put64(body, stored.size());
  Put64(body, e.data.size());
  Put32(body, e.dosTime);
  Put32(body, e.attributes);
  Put32(body, CheckValue(e.data) ^ (e.badCrc ? 0x1234u : 0));
  body += (char)e.method;
  body += (char)0;                // quality
  Put16(body, e.dictExponent);    // method parameters
  Put16(body, 0);                 // reserved
  Put16(body, (uint32_t)e.name.size());
  body += e.name;
  return Block(body) + stored;
}

}  // namespace

uint32_t CheckValue(const std::string& data) { return Register(data); }

std::string ArchiveBytes(const std::vector<TestEntry>& entries, bool solid) {
  std::string main;
  main += (char)0;
  Put16(main, solid ? 0x8000 : 0);
  main += "**QRX**";
  std::string out = Block(main);
  for (const TestEntry& e : entries) out += FileBlock(e);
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
  if (id == 65399) return Text("%dKB|%s");
  if (id == 65369) return Text("write error %s");
  return FormatNumber("text %d", id);
}

void RecordingHost::AskFileExists() {
  fileExistsAsked++;
  switch (fileExistsAnswer) {
    case 1:
      if (OverwriteMode != 0) ReplaceFileFlag = 1;
      break;
    case 2:
      ReplaceFileFlag = 0;
      break;
    case 3:
      OverwriteMode = 0, Settings.OverwritePolicy = 4, ReplaceFileFlag = 1;
      break;
    case 4:
      OverwriteMode = 1, Settings.OverwritePolicy = 3, ReplaceFileFlag = 0;
      break;
    case 5:
      OverwriteMode = 0, Settings.OverwritePolicy = 0, ReplaceFileFlag = 1;
      break;
  }
}

Text RecordingHost::DateTimeText(u32 dosTime) { return FormatNumber("%d", dosTime); }

Text RecordingHost::SubstituteName(const Text& path) {
  if (substituteSuffix.empty()) return Text();
  return Text((std::string(path.c_str()) + substituteSuffix).c_str());
}

void ExtractTest::SetUp() {
  BuildCrcTable();
  char pattern[] = "/tmp/qx-extract-XXXXXX";
  root_ = mkdtemp(pattern);
  dest_ = root_ / "dest";
  fs::create_directories(dest_);
  host_.package = (root_ / "package.bin").string();
  host_.destination = dest_.string();
  std::strcpy(DestDir, dest_.c_str());
  SetStartValues();
  ArchiveStart = 0;
  DictExponent = 0;
  AbortInstall = StopExtract = 0;
  OverwriteMode = 2;
  PasswordMode = 0;
  ReplaceFileFlag = 0;
  Password[0] = 0;
}

void ExtractTest::TearDown() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ExtractTest::Run(const std::string& archive) {
  WriteFile(host_.package, archive);
  ScanArchive(host_);
  ExtractArchive(host_);
}

std::vector<uint32_t> ExtractTest::Captions() const {
  std::vector<uint32_t> captions;
  for (const Message& m : host_.messages) captions.push_back(m.caption);
  return captions;
}

}  // namespace extract_test
