// quorvix list: every entry of the main archive, walked with the stub's reader.
#include <fmt/format.h>

#include "archive/header_layout.h"
#include "builder/commands/commands.h"
#include "builder/readback/archive_check.h"
#include "builder/readback/package_reader.h"
#include "builder/util/entry_name_pages.h"
#include "builder/util/failure.h"
#include "builder/util/password_input.h"
#include "decode/format.h"

namespace fs = std::filesystem;

namespace {

// The block modes a method-2 entry used, as found by decoding it: "calls",
// "delta", "sound", "picture"; empty when it is plain LZ77 throughout.
std::string ModeNames(u8 seen) {
  const u8 calls = 1 << kModeCalls, delta = 1 << kModeDelta, picture = 1 << kModePicture;
  const u8 sound = ((1 << (kModeSoundLast + 1)) - 1) & ~((1 << kModeSoundFirst) - 1);
  std::string names;
  for (auto [bits, name] : {std::pair{calls, "calls"}, {delta, "delta"}, {sound, "sound"}, {picture, "picture"}})
    if (seen & bits) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

std::string MethodName(const ListedEntry& e) {
  if (e.IsFolder()) return "folder";
  if (e.method == kMethodStored) return "stored";
  return std::to_string(e.method);
}

// The dictionary a compressed entry asks for.
std::string WindowName(const ListedEntry& e) {
  if (e.IsFolder() || (e.method != kMethodLz && e.method != kMethodLzModes)) return "-";
  i32 kb = 1 << EntryDictExponent(e.method, e.methodParams);
  return kb >= 1024 ? fmt::format("{}M", kb / 1024) : fmt::format("{}K", kb);
}

}  // namespace

int RunList(const std::string& packageName, int codePage, const std::string& passwordFile) {
  try {
    fs::path package = fs::u8path(packageName);
    PackageLayout layout = ReadPackageSettings(package);
    ArchiveWalk walk = WalkArchive(package, layout.archiveStart);
    // Which modes a method-2 entry uses shows only in its data: decode them
    // all (a solid archive's entries build on the ones before).
    std::vector<EntryCheck> decoded;
    bool anyModes = false;
    for (const ListedEntry& e : walk.entries) anyModes |= !e.IsFolder() && e.method == kMethodLzModes;
    if (anyModes && walk.fault.empty()) {
      std::string password;
      if (!passwordFile.empty()) password = PasswordForPackage(ReadPasswordFile(passwordFile), codePage, passwordFile);
      try {
        decoded = CheckArchive(package, password).entries;
      } catch (const BuildFailure&) {
        // The listing stands without the modes; `quorvix test` reports why.
      }
      WipeString(password);
    }
    std::vector<std::string> names;
    for (const ListedEntry& e : walk.entries) names.push_back(e.name);
    std::string otherPage = NamesOfAnotherCodePage(names, codePage);
    if (!otherPage.empty()) fmt::print(stderr, "quorvix: warning: {}\n", otherPage);
    fmt::print("{:>12} {:>12} {:<18} {:<6} {:<19} {:<8} {}\n", "Size", "Packed", "Method", "Window", "Date", "CRC",
               "Name");
    u64 size = 0, packed = 0;
    size_t files = 0, folders = 0;
    for (const ListedEntry& e : walk.entries) {
      std::string name = EntryNameAsUtf8(e.name, codePage);
      std::string marks = (e.flags & FlagEncrypted) ? " (encrypted)" : "";
      if (e.flags & FlagNextVolume) marks += " (continues in the next volume)";
      std::string method = MethodName(e);
      if (!e.IsFolder() && files < decoded.size() && e.method == kMethodLzModes) {
        const EntryCheck& d = decoded[files];
        std::string modes = ModeNames(d.modesSeen);
        if (!modes.empty()) method = fmt::format("2 ({})", modes);
      }
      fmt::print("{:>12} {:>12} {:<18} {:<6} {:<19} {:08X} {}{}\n", e.size, e.packedSize, method, WindowName(e),
                 FormatDosTime(e.dosTime), e.crc, name + (e.IsFolder() ? "\\" : ""), marks);
      (e.IsFolder() ? folders : files)++;
      size += e.size;
      packed += e.packedSize;
    }
    fmt::print("{} files, {} folders, {} bytes, {} packed{}\n", files, folders, size, packed,
               walk.mainFlags & FlagSolid ? ", solid" : "");
    if (!walk.fault.empty()) {
      fmt::print(stderr, "quorvix: {}: {}\n", package.string(), walk.fault);
      return 1;
    }
    return 0;
  } catch (const BuildFailure& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  }
}
