// quorvix extract PACKAGE -o DIR: installs a package's files into a folder
// with the stub's own extraction engine.
#pragma once
#include <string>

#include <CLI/CLI.hpp>

#include "builder/commands/extract_terminal_host.h"

struct ExtractArguments {
  std::string package;
  std::string output;
  std::string overwrite;  // always, never, newer, ask; empty: the package's policy
  std::string passwordFile;
  int codePage = 936;  // the package's ANSI code page: how a password is given, how names are written on Linux
};

// Registers the subcommand; the caller runs RunExtract when it was chosen.
CLI::App* AddExtractCommand(CLI::App& app, ExtractArguments& args);
int RunExtract(const ExtractArguments& args);
