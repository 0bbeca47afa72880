/*
 * Installs a package's files into a folder with the stub's extraction engine, reporting through a
 * TerminalExtractHost. RunExtract first fixes the code page, then prepares the output folder and
 * refuses packages whose names belong to another code page. It reads the data block for the
 * archive start and the policies, because the global Settings is consulted only after that read.
 * An optional password file supplies one password for every entry. The archive is scanned for its
 * total size and dictionary, and then extracted. The exit status is 1 when a file fails, the
 * engine reports an error, the run is cancelled or stopped, or the host showed any message.
 */
#include "builder/commands/extract_command.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "archive/archive_reader.h"
#include "archive/cipher.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_layout.h"
#include "builder/readback/package_reader.h"
#include "builder/util/entry_name_pages.h"
#include "builder/util/failure.h"
#include "builder/util/password_input.h"
#include "extract/extraction.h"
#include "platform/file_io.h"
#include "startup/settings.h"

namespace fs = std::filesystem;

namespace {

const char kHelp[] =
    "install the files of a package into a folder, as the stub would\n"
    "(the folder map is not applied: every file lands below the output folder)";

int Failure(const std::string& what, const std::string& hint) {
  fmt::print(stderr, "quorvix extract: {}\n  hint: {}\n", what, hint);
  return 1;
}

// The package's settings: the overwrite policy, what a failure keeps and where
// its archive starts. False when the file cannot be opened or its settings
// fail their check.
bool ReadSettingsOf(const std::string& package, i32& archiveStart) {
  // When the file cannot be opened, this returns false without reading anything. RunExtract tells
  // that case from a damaged block by testing DataBlockCheckFailed, which only the block read
  // sets.
  FileHandle file = FileOpenRead(package.c_str());
  if (!file) return false;
  archiveStart = ReadDataBlock(file);
  FileClose(file);
  // The file is closed before the check flag is tested, so it is closed on both outcomes.
  return !DataBlockCheckFailed;
}

// Names that do not read in the code page would be written with the wrong
// characters: nothing is extracted then. Empty when they read.
std::string NamesProblem(const std::string& package, int codePage) {
  // The names are read with the builder's reader, before the engine writes anything.
  try {
    PackageLayout layout = ReadPackageSettings(fs::u8path(package));
    std::vector<std::string> names;
    for (const ListedEntry& e : WalkArchive(fs::u8path(package), layout.archiveStart).entries) names.push_back(e.name);
    return NamesOfAnotherCodePage(names, codePage);
  } catch (const BuildFailure&) {
    // On a read failure no names problem is reported, and extraction goes ahead.
    return "";  // the extraction reports the damage
  }
}

// File entries with content whose data is encrypted: an empty one passes its
// check under any password, so only these tell a wrong password.
u32 EncryptedFilesWithContent(const std::string& package) {
  // A read failure yields 0, and RunExtract only compares this count when FailedFiles is above 0.
  // In that case 0 can never match, so no wrong-password message is printed.
  try {
    PackageLayout layout = ReadPackageSettings(fs::u8path(package));
    u32 n = 0;
    for (const ListedEntry& e : WalkArchive(fs::u8path(package), layout.archiveStart).entries)
      n += (!e.IsFolder() && (e.flags & FlagEncrypted) && e.size > 0) ? 1 : 0;
    return n;
  } catch (const BuildFailure&) {
    return 0;
  }
}

OverwriteChoice ChoiceFor(const std::string& name) {
  if (name == "always") return OverwriteChoice::Always;
  if (name == "never") return OverwriteChoice::Never;
  if (name == "newer") return OverwriteChoice::Newer;
  if (name == "ask") return OverwriteChoice::Ask;
  // The option only accepts always, never, newer and ask. An empty --overwrite therefore reaches
  // this line and keeps the package's policy.
  return OverwriteChoice::Package;
}

}  // namespace

CLI::App* AddExtractCommand(CLI::App& app, ExtractArguments& args) {
  CLI::App* cmd = app.add_subcommand("extract", kHelp);
  cmd->add_option("package", args.package, "the package")->required()->check(CLI::ExistingFile);
  cmd->add_option("-o,--output", args.output, "the folder to install into (created when missing)")->required();
  cmd->add_option("--overwrite", args.overwrite,
                  "existing files: always, never, newer (replace when the package's copy is not older), "
                  "ask; default: the package's own policy")
      ->check(CLI::IsMember({"always", "never", "newer", "ask"}));
  cmd->add_option("--password-file", args.passwordFile,
                  "file whose first line is the password of an encrypted package (without it, the "
                  "password is asked for on the terminal)")
      ->check(CLI::ExistingFile);
  cmd->add_option("--codepage", args.codePage,
                  "the package's code page (default: the one it records, else 936): its names are stored in the OEM page that goes with it (850 for "
                  "1252), its password in this one; on Linux names are written as UTF-8");
  return cmd;
}

int RunExtract(const ExtractArguments& given) {
  // A copy is taken so that codePage can be replaced. The NamesProblem check, the password
  // conversion and the host all receive the resolved page.
  ExtractArguments args = given;
  args.codePage = ShownCodePage(fs::u8path(args.package), args.codePage);
  std::error_code error;
  // The error from create_directories is not tested by itself. An output folder that already
  // exists is fine, and the is_directory test below decides.
  fs::create_directories(args.output, error);
  fs::path destination = fs::absolute(args.output, error);
  if (error || !fs::is_directory(destination))
    return Failure(fmt::format("{}: cannot create the output folder", args.output), "check the path and its rights");
  // lexically_normal keeps a trailing separator, so the loop strips it. A lone "/" is left alone.
  // For example, "/tmp/out/" becomes "/tmp/out".
  std::string dest = destination.lexically_normal().string();
  while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
  if (dest.size() >= kMaxDestination)
    return Failure(fmt::format("{}: the output folder's path is longer than 255 characters", dest),
                   "choose a shorter path");

  // This check runs before the settings read and before any file is written, so a package with
  // mismatched names leaves the output folder empty.
  std::string otherPage = NamesProblem(args.package, args.codePage);
  if (!otherPage.empty()) {
    fmt::print(stderr, "quorvix extract: {}\n", otherPage);
    return 1;
  }

  ExtractOptions options = DefaultExtractOptions();
  options.Destination = Text(dest.c_str());
  if (!ReadSettingsOf(args.package, options.ArchiveStart)) {
    if (DataBlockCheckFailed)
      return Failure(fmt::format("{}: the data block fails its check value: the package is damaged", args.package),
                     "build the package again, or fetch an undamaged copy");
    return Failure(fmt::format("{}: cannot open the package", args.package), "check the path and its rights");
  }
  // OverwritePolicyFor needs the Settings that ReadSettingsOf has just read. With no --overwrite
  // choice, the data block's policy is used unchanged.
  options.OverwritePolicy = OverwritePolicyFor(ChoiceFor(args.overwrite), Settings.OverwritePolicy);
  options.KeepOnFailure = Settings.KeepOnFailure != 0;
  std::string password;
  // Without a password file, options.Password is left as it is. The host then prompts for the
  // password when an encrypted entry asks for one.
  if (!args.passwordFile.empty()) {
    try {
      password = PasswordForPackage(ReadPasswordFile(args.passwordFile), args.codePage, args.passwordFile);
    } catch (const BuildFailure& e) {
      fmt::print(stderr, "quorvix extract: {}\n", e.what());
      return 1;
    }
    options.Password = password.c_str();
    options.PasswordMode = 2;  // the one password serves every entry
  }

  std::unique_ptr<TArchiveReader> reader(new TArchiveReader());
  SetPackagePath(*reader, fs::u8path(args.package));
  TerminalExtractHost host(args.package, isatty(2) != 0, args.codePage);
  ArchiveScan scan = ScanArchive(*reader, options.ArchiveStart);
  // TerminalExtractHost ignores this call, and its KeepFolders stays true.
  if (!scan.NamesHaveFolders) host.DropKeepFolders();
  options.TotalSize = scan.TotalSize;
  options.DictExponent = scan.DictExponent;
  // ScanArchive has already read through the reader, so the package path is set again before
  // ExtractArchive uses the same reader.
  SetPackagePath(*reader, fs::u8path(args.package));
  ExtractResult result = ExtractArchive(host, *reader, options);  // forgets the password when it ends
  // options.Password pointed into this string, so it is wiped only after ExtractArchive has
  // finished.
  WipeString(password);
  host.Finish();

  if (!host.Summary().empty()) fmt::print("{}\n", host.Summary());
  // For example, three non-empty encrypted files with three failures prints the wrong-password
  // line. Four failures, one of them an unencrypted file, do not.
  if (result.FailedFiles > 0 && result.FailedFiles == EncryptedFilesWithContent(args.package))
    fmt::print(stderr, "quorvix extract: every encrypted file failed its check: the password is wrong\n");
  // A message shown by the host counts as a failure even when every file was written. This covers
  // a missing next volume.
  bool failed = result.FailedFiles > 0 || result.ErrorCode != 0 || host.Cancelled() || result.Stopped ||
                host.MessagesShown() > 0;
  return failed ? 1 : 0;
}
