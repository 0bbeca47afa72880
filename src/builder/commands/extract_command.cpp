#include "builder/commands/extract_command.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "archive/archive_file.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_layout.h"
#include "builder/readback/package_reader.h"
#include "builder/util/failure.h"
#include "builder/util/password_input.h"
#include "decode/cipher.h"
#include "dialogs/dialog_state.h"
#include "extract/extraction.h"
#include "platform/file_io.h"
#include "startup/settings.h"
#include "startup/startup_state.h"

namespace fs = std::filesystem;

namespace {

const char kHelp[] =
    "install the files of a package into a folder, as the stub would\n"
    "(the folder map is not applied: every file lands below the output folder)";

int Failure(const std::string& what, const std::string& hint) {
  fmt::print(stderr, "quorvix extract: {}\n  hint: {}\n", what, hint);
  return 1;
}

// The package's settings: the overwrite policy and where its archive starts.
bool ReadSettingsOf(const std::string& package) {
  std::snprintf(VolumePath, kMaxPath, "%s", package.c_str());
  ArchiveHandle = FileOpenRead(VolumePath);
  if (!ArchiveHandle) return false;
  ArchiveStart = ReadDataBlock();
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  return true;
}

// File entries whose data is encrypted.
u32 EncryptedFiles(const std::string& package) {
  try {
    PackageLayout layout = ReadPackageSettings(fs::u8path(package));
    u32 n = 0;
    for (const ListedEntry& e : WalkArchive(fs::u8path(package), layout.archiveStart).entries)
      n += (!e.IsFolder() && (e.flags & FlagEncrypted)) ? 1 : 0;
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
  return OverwriteChoice::Package;
}

void ResetAnswers() {
  AbortInstall = 0;
  StopExtract = 0;
  OverwriteMode = 2;  // as the wizard starts a run
  PasswordMode = 0;
  ReplaceFileFlag = 0;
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
                  "code page of the package's names and password (default 936); on Linux names are written as UTF-8");
  return cmd;
}

int RunExtract(const ExtractArguments& args) {
  std::error_code error;
  fs::create_directories(args.output, error);
  fs::path destination = fs::absolute(args.output, error);
  if (error || !fs::is_directory(destination))
    return Failure(fmt::format("{}: cannot create the output folder", args.output), "check the path and its rights");
  std::string dest = destination.lexically_normal().string();
  while (dest.size() > 1 && dest.back() == '/') dest.pop_back();
  if (dest.size() >= sizeof DestDir)
    return Failure(fmt::format("{}: the output folder's path is longer than 255 characters", dest),
                   "choose a shorter path");
  std::strcpy(DestDir, dest.c_str());

  if (!ReadSettingsOf(args.package))
    return Failure(fmt::format("{}: cannot open the package", args.package), "check the path and its rights");
  Settings.OverwritePolicy = OverwritePolicyFor(ChoiceFor(args.overwrite), Settings.OverwritePolicy);
  ResetAnswers();
  bool passwordGiven = !args.passwordFile.empty();
  if (passwordGiven) {
    try {
      std::string password = PasswordForPackage(ReadPasswordFile(args.passwordFile), args.codePage, args.passwordFile);
      SetPassword(password.c_str());
      WipeString(password);
    } catch (const BuildFailure& e) {
      fmt::print(stderr, "quorvix extract: {}\n", e.what());
      return 1;
    }
    PasswordMode = 2;  // the one password serves every entry
  }

  TerminalExtractHost host(args.package, isatty(2) != 0, args.codePage);
  ScanArchive(host);
  ExtractArchive(host);  // forgets the password when it ends
  host.Finish();

  if (!host.Summary().empty()) fmt::print("{}\n", host.Summary());
  if (FailedFiles > 0 && FailedFiles == EncryptedFiles(args.package))
    fmt::print(stderr, "quorvix extract: every encrypted file failed its check: the password is wrong\n");
  bool failed = FailedFiles > 0 || ErrorCode != 0 || host.Cancelled() || StopExtract || host.MessagesShown() > 0;
  return failed ? 1 : 0;
}
