// quorvix list: every entry of the main archive, walked with the stub's reader.
#include <fmt/format.h>

#include "archive/header_layout.h"
#include "builder/commands/commands.h"
#include "builder/readback/package_reader.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"
#include "decode/format.h"

namespace fs = std::filesystem;

std::string MethodName(const ListedEntry& e) {
  if (e.IsFolder()) return "folder";
  switch (e.method) {
    case kMethodStored: return "stored";
    case kMethodLz: return fmt::format("lz-{}", kDictBaseBits + (e.methodParams & kDictExponentMask));
    case kMethodLzModes: return fmt::format("lzm-{}", kDictBaseBits + (e.methodParams & kDictExponentMask));
    default: return fmt::format("m{}", e.method);
  }
}

int RunList(const std::string& packageName, int codePage) {
  try {
    fs::path package = fs::u8path(packageName);
    PackageLayout layout = ReadPackageSettings(package);
    ArchiveWalk walk = WalkArchive(package, layout.archiveStart);
    fmt::print("{:>12} {:>12} {:<7} {:<19} {:<8} {}\n", "Size", "Packed", "Method", "Date", "CRC", "Name");
    u64 size = 0, packed = 0;
    size_t files = 0, folders = 0;
    for (const ListedEntry& e : walk.entries) {
      std::string name = ConvertToUtf8(e.name, codePage);
      std::string marks = (e.flags & FlagEncrypted) ? " (encrypted)" : "";
      if (e.flags & FlagNextVolume) marks += " (continues in the next volume)";
      fmt::print("{:>12} {:>12} {:<7} {:<19} {:08X} {}{}\n", e.size, e.packedSize, MethodName(e),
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
