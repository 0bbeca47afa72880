// Typed reads of TOML values for the project file's readers: each failure
// names the file, line, column and key, says what was expected and gives a hint.
#pragma once
#include <filesystem>
#include <string>

#include <toml++/toml.h>

#include "common/types.h"

// How to write a Windows path in TOML: the hint of every escape mistake.
extern const char kSingleQuotesHint[];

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
  // Fails on a control character in a path, name or command: in a double-quoted
  // TOML string "C:\new app" holds a line break. allowed: the control
  // characters the text may hold (line breaks in a text of several lines).
  void RejectControlCharacters(const std::string& utf8, const toml::node& node, const std::string& key,
                               const char* allowed = "") const;
  // UTF-8 text in the package's code page, or a failure naming the character.
  std::string InCodePage(const std::string& utf8, int codePage, const toml::node& node,
                         const std::string& key) const;

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};
