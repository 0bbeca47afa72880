#include "builder/commands/extract_command.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "archive/archive_file.h"
#include "archive/crc.h"
#include "archive/error_code.h"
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
bool ReadPackageSettings(const std::string& package) {
  std::snprintf(VolumePath, kMaxPath, "%s", package.c_str());
  ArchiveHandle = FileOpenRead(VolumePath);
  if (!ArchiveHandle) return false;
  ArchiveStart = ReadDataBlock();
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  return true;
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
                  "file holding the password (accepted and kept for now: encrypted entries cannot be "
                  "decrypted yet and are reported as failed)")
      ->check(CLI::ExistingFile);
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

  if (!ReadPackageSettings(args.package))
    return Failure(fmt::format("{}: cannot open the package", args.package), "check the path and its rights");
  std::string password;
  if (!args.passwordFile.empty()) {
    std::ifstream in(args.passwordFile);
    std::getline(in, password);  // kept for decryption, which comes later
  }
  Settings.OverwritePolicy = OverwritePolicyFor(ChoiceFor(args.overwrite), Settings.OverwritePolicy);
  ResetAnswers();

  TerminalExtractHost host(args.package, isatty(2) != 0);
  ScanArchive(host);
  ExtractArchive(host);
  host.Finish();

  if (!host.Summary().empty()) fmt::print("{}\n", host.Summary());
  bool failed = FailedFiles > 0 || ErrorCode != 0 || host.Cancelled() || StopExtract || host.MessagesShown() > 0;
  return failed ? 1 : 0;
}
