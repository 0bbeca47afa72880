// Typed reads of TOML values for the project file's readers: each failure
// names the file, line, column and key, says what was expected and gives a hint.
#pragma once
#include <filesystem>
#include <string>

#include <toml++/toml.h>

#include "common/types.h"

class TomlReader {
 public:
  explicit TomlReader(const std::filesystem::path& file) : file_(file) {}

  // "file:line:column" of the node.
  std::string Where(const toml::node& node) const;
  [[noreturn]] void WrongType(const toml::node& node, const std::string& key, const char* expected,
                              const std::string& hint) const;
  i64 Integer(const toml::node& node, const std::string& key, i64 min, i64 max, const std::string& hint) const;
  std::string String(const toml::node& node, const std::string& key, const std::string& hint) const;
  bool Boolean(const toml::node& node, const std::string& key, const std::string& hint) const;
  const toml::table& Table(const toml::node& node, const std::string& key, const std::string& hint) const;
  // UTF-8 text in the package's code page, or a failure naming the character.
  std::string InCodePage(const std::string& utf8, int codePage, const toml::node& node,
                         const std::string& key) const;

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};
