// A project as the builder works with it: where things are, how to pack, and
// the settings record that becomes the package's data block.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "builder/archive/method_setting.h"
#include "startup/settings.h"

struct SettingField;

// Which version field the data block carries. V26 is what the stub reads in
// full; the others exist to make packages of older layouts (tests, old stubs).
enum class BlockLayout { None, V250, V26 };

// Where the password of an encrypted package comes from. The password itself
// is never written in the project file or on the command line.
struct PasswordSource {
  enum Kind { None, File, Environment, Prompt } kind = None;
  std::string value;  // the file's path or the variable's name
  std::string where;  // "file:line:column" of the key
};

struct Project {
  std::filesystem::path projectFile;
  std::filesystem::path filesDir;  // empty: an archive without entries
  std::filesystem::path stub;      // empty: the default stub
  std::filesystem::path output;    // empty: next to the project file
  // Pictures for the background window and the wizard; empty = none.
  std::filesystem::path backgroundPicture, dialogPicture;
  // The same pictures as the bitmaps the stub loads; empty = the file as it is.
  std::vector<u8> backgroundBitmap, dialogBitmap;
  // What the builder changed or noticed without failing ("file:line:col: key: ...").
  std::vector<std::string> notes;
  // 0 stored, 1 LZ77 only, 2 LZ77 with the block modes, kMethodAuto (the
  // default) the smallest of the three for each entry.
  int method = kMethodAuto;
  int level = 6;
  bool solid = false;
  // Largest size of one file of the package; 0 = one file. A larger package is
  // split into volumes (package.exe, package.C00, ...).
  u64 volumeSize = 0;
  bool uninstaller = false;  // put uninstall.exe into the payload and register it
  int codePage = 936;
  BlockLayout layout = BlockLayout::V26;
  PasswordSource password;  // set: every file entry is encrypted
  // Run on the finished package before it is renamed into place: "{in}" is the
  // package, "{out}" the signed copy to write (absent: signed in place).
  std::string signCommand;
  std::string signWhere;  // "file:line:column" of the key, for errors
  TSetupRec settings;  // texts already in the code page
  // The settings the file gives, with "file:line:column", for later checks.
  std::vector<std::pair<const SettingField*, std::string>> explicitFields;
  // Doubts that do not stop the build ("file:line:col: key: what; hint: ..."),
  // shown by quorvix build.
  std::vector<std::string> warnings;
};

// The stub's start values: what a package gets for every key a project leaves out.
void SetDefaultSettings(TSetupRec& settings);

bool ParseLayout(const std::string& text, BlockLayout& layout);
const char* LayoutName(BlockLayout layout);

// Reads and checks a project file. Throws BuildFailure naming file, line,
// column and key, with a hint.
Project LoadProject(const std::filesystem::path& file);

// Fails when the project sets a field that the chosen layout does not store
// (the stub would silently use its start value instead).
void CheckLayoutFields(const Project& project);
