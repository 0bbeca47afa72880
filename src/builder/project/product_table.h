// The project file's [product] table: who the product is across versions and
// what Windows' list of installed programs shows about it.
//
//   [product]
//   id = "HelloDemo"          -> names the uninstall key; ties versions together
//   version = "1.0"           -> DisplayVersion
//   publisher = "Hello Ltd"   -> Publisher
//   url = "https://..."       -> URLInfoAbout
//
// The id travels in the settings' extension; the list's values in the
// first reserved text as name=value lines (postinstall/uninstall_registration.h).
#pragma once
#include <optional>
#include <string>

#include <toml++/toml.h>

#include "builder/project/project.h"
#include "builder/project/toml_reader.h"

class ProductTable {
 public:
  explicit ProductTable(const std::filesystem::path& projectFile) : toml_(projectFile) {}

  void Read(const toml::node& node, int codePage);
  // Once the whole file is read: the id (the product name when none is
  // given) and the list's values into the settings.
  void Compile(Project& project) const;

 private:
  struct Located {
    std::string text;   // in the package's code page
    std::string where;  // file:line:column
  };
  Located ReadText(const toml::node& node, const std::string& key, const char* hint, int codePage) const;

  TomlReader toml_;
  std::optional<Located> id_, version_, publisher_, url_;
};
