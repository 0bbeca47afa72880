// quorvix info: the package's settings as the stub reads them.
#include <cstring>

#include <fmt/format.h>

#include "archive/archive_reader.h"
#include "archive/header_layout.h"
#include "background/picture_archive.h"
#include "builder/commands/commands.h"
#include "builder/package/uninstaller_entry.h"
#include "builder/project/setting_fields.h"
#include "builder/readback/package_reader.h"
#include "builder/readback/post_install_printer.h"
#include "builder/readback/settings_printer.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"
#include "common/language.h"
#include "common/text_case.h"
#include "startup/data_block_layout.h"
#include "startup/settings.h"


namespace fs = std::filesystem;

namespace {

// The major number is in the high 16 bits and the minor in the low 16. For example, 0x00020006
// reads "2.6".
std::string VersionText(u32 version) {
  if (!version) return "none (an older layout without a version field)";
  return fmt::format("{}.{}", version >> 16, version & 0xFFFF);
}

// The stub expands three texts while reading them, with this machine's
// folders; the stored form is what the target machine will expand.
std::string StoredText(const fs::path& package, i32 blockOffset, int index) {
  // The package is opened afresh. On an open failure the result is an empty text, which never
  // matches the expanded one.
  FileHandle file = FileOpenRead(package.string().c_str());
  if (!file) return "";
  // The strings follow the block's fixed part in order, so reaching index 8 reads nine strings and
  // keeps the last.
  FileSeek(file, blockOffset + DataBlock::kFixedPartLength, SeekFromStart);
  Text text;
  for (int i = 0; i <= index; i++) text = ReadSettingString(file);
  FileClose(file);
  return std::string(text.c_str(), (size_t)text.Length());
}

// What the installer does with a picture archive entry.
const char* PictureUse(const std::string& name) {
  // The comparison ignores case. Any entry that matches neither name is listed as unused.
  if (SameTextIgnoringCase(Text(name.c_str()), kBackgroundEntry)) return "the background picture";
  if (SameTextIgnoringCase(Text(name.c_str()), kWizardEntry)) return "the wizard's side picture";
  return "not used (removed from the temporary folder when the installer ends)";
}

}  // namespace

int RunInfo(const std::string& packageName, int codePage) {
  try {
    fs::path package = fs::u8path(packageName);
    PackageLayout layout = ReadPackageSettings(package);
    // s refers to the global Settings as ReadPackageSettings left it, and every later line reads
    // it.
    const TSetupRec& s = Settings;
    if (!layout.hasBlock)
      Fail(package.string(), "", "no data block found in the first 500000 bytes",
           "is this a package made by quorvix build?");
    fmt::print("package         {} ({} bytes)\n", package.string(), fs::file_size(package));
    fmt::print("data block      at offset {}, {} bytes (BlockLength)\n", layout.blockOffset, s.BlockLength);
    fmt::print("version         {}\n", VersionText(s.Version));
    if (s.PictureArchive > 0) {
      // The picture archive runs up to the main archive. For example, an offset of 1000 with
      // ArchiveStart 5000 gives 4000 bytes.
      fmt::print("picture archive at offset {}, {} bytes\n", s.PictureArchive,
                 layout.archiveStart - s.PictureArchive);
      for (const ListedEntry& e : WalkArchive(package, s.PictureArchive, true).entries)
        fmt::print("                {} ({} bytes, {} packed): {}\n", e.name, e.size, e.packedSize, PictureUse(e.name));
    } else
      fmt::print("picture archive none\n");
    fmt::print("ArchiveStart    {}\n", layout.archiveStart);
    fmt::print("settings check  {}\n", layout.blockChecked ? "yes (the installer refuses a damaged data block)"
                                                          : "no (another producer's data block)");
    fmt::print("on failure      {}\n", s.KeepOnFailure ? "keep what was installed" : "roll back");
    if (!s.ProductId.Empty())
      fmt::print("upgrade         {}\n", s.KeepObsolete ? "keeps the earlier version's files this one does not ship"
                                                        : "removes the earlier version's files this one does not ship");
    const char* language = LanguageName(s.Language);
    fmt::print("language        {}\n", !language ? fmt::format("{} (unknown: the user's language)", s.Language)
                                       : s.Language == kLanguageAuto ? std::string("auto (the user's language)")
                                                                     : std::string(language));
    fmt::print("code page       {}\n", s.CodePage ? std::to_string(s.CodePage)
                                                  : "not recorded (the target system's ANSI code page)");
    if (layout.blockDamaged) fmt::print("warning         a text of the data block runs past the end of the file\n");
    // A damaged or missing main archive only fills this section. The settings listing below still
    // prints.
    try {
      ArchiveWalk walk = WalkArchive(package, layout.archiveStart);
      fmt::print("main archive    header at offset {}, {} entries{}\n", walk.mainHeaderPos, walk.entries.size(),
                 walk.mainFlags & FlagSolid ? ", solid" : "");
      std::vector<std::string> names;
      for (const ListedEntry& e : walk.entries) names.push_back(e.name);
      fmt::print("uninstaller     {}\n", DescribeUninstaller(names, s));
      fmt::print("end check       {}\n", walk.endBlock ? "yes (an end block closes the archive; a cut is reported)"
                                                        : "no (a cut at an entry boundary cannot be seen)");
      if (!walk.fault.empty()) fmt::print("damage          {}\n", walk.fault);
      if (walk.certificateStart >= 0)
        fmt::print("signed          yes, certificate table at offset {}, {} bytes\n", walk.certificateStart,
                   walk.certificateSize);
      else
        fmt::print("signed          no\n");
    } catch (const BuildFailure& e) {
      fmt::print("main archive    none: {}\n", e.what());
    }

    // The two arrays pair by position. Each index is the text's place among the data block's
    // strings, as StoredText reads them.
    const int indexOf[] = {0, 1, 8};  // OpenAfterInstall, LaunchProgram, DefaultDir
    const char* expanded[] = {"OpenAfterInstall", "LaunchProgram", "DefaultDir"};
    // The last character of the tables is dropped in the print below.
    std::string tables = PostInstallTablesText(s, codePage) + ProductTableText(s, codePage);
    if (!tables.empty())
      fmt::print("\n# What the installation leaves behind, as project-file tables (the same\n"
                 "# settings appear as raw texts under [settings]; a project uses one form).\n{}",
                 tables.substr(0, tables.size() - 1));
    fmt::print("\n[settings]\n");
    for (int i = 0; i < kSettingFieldCount; i++) {
      const SettingField& field = kSettingFields[i];
      fmt::print("{} = {}\n", field.name, FormatSettingValue(field, s, codePage));
      for (int k = 0; k < 3; k++) {
        if (std::strcmp(field.name, expanded[k]) != 0) continue;
        std::string stored = StoredText(package, layout.blockOffset, indexOf[k]);
        // field.text is a pointer to a Text member of the settings record, so this reads the
        // expanded value the stub holds.
        Text now = s.*(field.text);
        if (stored != std::string(now.c_str(), (size_t)now.Length()))
          fmt::print("# stored as {}; macros expand on the target machine\n",
                     QuoteForToml(ConvertToUtf8(stored, codePage)));
        // Only the first two texts name something run after installation. DefaultDir gets just the
        // stored-form line.
        if (k < 2 && !now.Empty())
          fmt::print("# {} {} after the installation\n", k == 0 ? "opens" : "starts",
                     ConvertToUtf8(WhatTheStubRuns(now), codePage));
      }
    }
    // An empty line means there is nothing to print, and the command still exits with status 0.
    std::string version = DisplayVersionLine(s, codePage);
    if (!version.empty()) fmt::print("{}\n", version);
    return 0;
  } catch (const BuildFailure& e) {
    fmt::print(stderr, "quorvix: {}\n", e.what());
    return 1;
  }
}
