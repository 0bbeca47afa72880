// The project file's tables for what an installation leaves behind: the
// start-menu group and its shortcuts, registry entries, the folder map and
// the uninstall entry. They compile into the settings texts the stub reads
// (GroupName, RegistryEntries, FolderMap, UninstallCommand), with the checks
// the stub never makes. The raw settings stay available; a project uses one
// form or the other for each of them.
//
//   uninstall = "uninst.exe"                 -> UninstallCommand
//   [folders]  "uninst.exe" = "<WINDIR>"     -> FolderMap
//   [group]    name = "Hello Demo"           -> GroupName
//   [[shortcut]] name, target, arguments     -> GroupName's definitions
//   [[registry]] root, key, value, string | number -> RegistryEntries
//   [settings] DisplayVersion = "1.0"        -> the installed-programs list
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "builder/project/project.h"
#include "builder/project/toml_reader.h"

class PostInstallTables {
 public:
  explicit PostInstallTables(const std::filesystem::path& projectFile) : toml_(projectFile) {}

  // Reads the top-level key when it is one of these tables'; false otherwise.
  bool ReadTopLevel(const std::string& key, const toml::node& node, int codePage);
  // Reads the [settings] key when it is one of these tables' settings
  // (DisplayVersion); false otherwise.
  bool ReadSetting(const std::string& key, const toml::node& node, Project& project);
  // Once the whole file is read: checks the tables against each other, the
  // raw settings and the payload, and writes the settings texts.
  void Compile(Project& project) const;

 private:
  struct Located {
    std::string text;   // in the package's code page
    std::string utf8;   // as written, for messages
    std::string where;  // file:line:column
  };
  struct Shortcut {
    Located name, target;
    std::optional<Located> arguments;
  };
  struct RegistryValue {
    std::string root;  // the full root name
    Located key;
    std::optional<Located> value;
    std::optional<Located> string;
    std::optional<u32> number;
    std::string where;
  };
  struct FolderLine {
    Located name, folder;
  };

  // A one-line string in the code page; separators: the characters the
  // installer splits this text at, which no double-byte character may hide.
  Located Read(const toml::node& node, const std::string& key, const std::string& hint, int codePage,
               const char* separators) const;
  void ReadGroup(const toml::node& node, int codePage);
  void ReadShortcuts(const toml::node& node, int codePage);
  void ReadRegistry(const toml::node& node, int codePage);
  void ReadFolders(const toml::node& node, int codePage);

  void CheckNoRawSetting(const Project& project, const char* setting, const std::string& where,
                         const std::string& table) const;
  bool IsFolderMapKey(const std::string& name) const;
  // A message when the program is a name in the installation folder that the
  // payload does not have; empty otherwise.
  std::string MissingFromPayload(const Project& project, const std::string& program, const std::string& where,
                                 const std::string& key) const;
  std::string GroupText(const Project& project) const;
  std::string RegistryText() const;
  std::string FolderMapText() const;
  void CheckUninstall(Project& project) const;

  TomlReader toml_;
  std::optional<Located> groupName_;
  std::string groupWhere_;
  std::vector<Shortcut> shortcuts_;
  std::string shortcutsWhere_;
  std::vector<RegistryValue> registry_;
  std::vector<FolderLine> folders_;
  std::string foldersWhere_;
  std::optional<Located> uninstall_;
};
