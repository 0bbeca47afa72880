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
  // The package's ANSI code page: how a password is given, how names are
  // written on Linux. 0: the one the package records, else 936.
  int codePage = 0;
};

// Registers the subcommand; the caller runs RunExtract when it was chosen.
CLI::App* AddExtractCommand(CLI::App& app, ExtractArguments& args);
int RunExtract(const ExtractArguments& args);
