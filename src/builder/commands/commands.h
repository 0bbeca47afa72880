// The builder's subcommands. Each returns the process exit status:
// 0 success, 1 a failure it reported on stderr.
#pragma once
#include <optional>
#include <string>

struct BuildArguments {
  std::string project;
  std::string output;  // empty: project's output key or the default
  std::string stub;    // empty: project's stub key or the default stub
  std::string layout;  // empty: project's layout key or 2.6
  std::optional<std::string> method;  // "auto", "0", "1" or "2"
  std::optional<int> level;
  bool solid = false;
  std::string volumeSize;  // empty: project's volume_size key (or one file)
  bool narrowHeaders = false;
  bool quiet = false;
};

int RunBuild(const BuildArguments& args);
// codePage: how the package's texts and names are shown (converted to UTF-8).
int RunInfo(const std::string& package, int codePage);
// Method-2 entries are decoded to name the modes they use (encrypted ones
// only with the password from passwordFile).
int RunList(const std::string& package, int codePage, const std::string& passwordFile = "");
// passwordFile: a file whose first line is the password (empty: none).
int RunTest(const std::string& package, int codePage, const std::string& passwordFile);
