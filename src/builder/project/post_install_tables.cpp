/*
 * Turns the project file's post-install tables into the settings texts the stub reads, checking
 * each value as it is read. ReadTopLevel and ReadSetting send keys to the table readers. Those
 * readers fetch every string through Read, which converts it to the package's code page and
 * refuses any converted character that adds a separator byte. They keep the results as Located
 * values in the member vectors and optionals. Compile must run once the whole file is read: it
 * refuses a table whose raw setting is also given, checks shortcut targets and the uninstall
 * program against the payload folder and the folder map, and joins the stored lines into
 * GroupName, RegistryEntries, FolderMap and UninstallCommand.
 */
#include "builder/project/post_install_tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <fmt/format.h>

#include "builder/project/setting_fields.h"
#include "builder/util/failure.h"
#include "builder/util/nearest_name.h"
#include "extract/entry_names.h"
#include "postinstall/program_group.h"
#include "postinstall/registry_entries.h"
#include "postinstall/uninstall_registration.h"
#include "startup/command_text.h"

namespace fs = std::filesystem;

namespace {

// Added to shortcut names that lack it; the check for it ignores letter case.
const char kShortcutExtension[] = ".lnk";
// Characters Windows refuses in file and folder names.
const char kNotInNames[] = "<>:\"/|?*";

// Lowers each byte with std::tolower; the unsigned char cast keeps bytes above 127 from reaching
// tolower as negative values.
std::string Lower(std::string text) {
  for (char& c : text) c = (char)std::tolower((unsigned char)c);
  return text;
}

// Compares the last end.size() bytes after lowering both, so "Demo.LNK" ends with ".lnk"; a text
// shorter than end never matches.
bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == Lower(end);
}

Text AsText(const std::string& s) { return Text(s.data(), (i32)s.size()); }

// Any byte below 32 counts, tab and newline included; bytes from 128 up do not, because of the
// unsigned cast.
bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 32; });
}

// Only the space character counts; tabs and other blanks at the ends are not looked for.
bool HasSpaceAtEnds(const std::string& text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// A program the installer looks for in its installation folder: no drive, no
// server, no macro that could lead elsewhere.
bool IsPayloadRelative(const std::string& program) {
  // A ':' as second character means a drive such as "C:", and two leading backslashes mean a
  // server path; either makes the program absolute.
  if (program.size() >= 2 && (program[1] == ':' || (program[0] == '\\' && program[1] == '\\'))) return false;
  // '<' and '%' mark macro text, so such a program is not looked up in the payload.
  return program.find('<') == std::string::npos && program.find('%') == std::string::npos;
}

// The payload file of a name with "\" or "/" separators, letter case ignored
// as Windows ignores it.
bool PayloadHas(const fs::path& folder, const std::string& name) {
  // Walks the name one part at a time, matching each part against the entries of the current
  // folder with letter case ignored.
  fs::path current = folder;
  size_t start = 0;
  // Runs once past the last separator so the final part is read; e.g. "bin\app.exe" gives "bin",
  // then "app.exe", and a trailing separator gives an empty part that is skipped.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    std::string part = Lower(name.substr(start, end - start));
    start = end + 1;
    // Empty parts from leading or doubled separators, and ".", stay in the current folder; ".."
    // never matches, since directory_iterator does not list it, so such a name is not found.
    if (part.empty() || part == ".") continue;
    bool found = false;
    // The error_code overload yields no entries when the folder cannot be opened, e.g. when an
    // earlier part matched a file, so the part counts as not found instead of throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(current, ec)) {
      if (Lower(entry.path().filename().u8string()) != part) continue;
      current = entry.path();
      found = true;
      break;
    }
    if (!found) return false;
  }
  // A name that ends at a folder is not a payload file.
  return fs::is_regular_file(current);
}

struct RootName {
  const char* full;
  const char* abbreviation;
};
// Each root's full name with its abbreviation; HKEY_DYN_DATA has none, hence the null check in
// FullRootName.
const RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR"},   {"HKEY_CURRENT_USER", "HKCU"},   {"HKEY_LOCAL_MACHINE", "HKLM"},
    {"HKEY_USERS", "HKU"},           {"HKEY_CURRENT_CONFIG", "HKCC"}, {"HKEY_DYN_DATA", nullptr},
};

// Matches either form with letter case ignored and returns the full name, so "hkcu" gives
// "HKEY_CURRENT_USER"; an unknown name gives null.
const char* FullRootName(const std::string& name) {
  for (const RootName& r : kRoots)
    if (Lower(name) == Lower(r.full) || (r.abbreviation && Lower(name) == Lower(r.abbreviation))) return r.full;
  return nullptr;
}

// Finds a setting the project file gave explicitly and stores its file:line:column in where; the
// first match wins, and null means the file left that setting out.
const SettingField* ExplicitField(const Project& project, const char* name, std::string* where) {
  for (const auto& [field, at] : project.explicitFields) {
    if (std::strcmp(field->name, name) != 0) continue;
    *where = at;
    return field;
  }
  return nullptr;
}

}  // namespace

PostInstallTables::Located PostInstallTables::Read(const toml::node& node, const std::string& key,
                                                   const std::string& hint, int codePage,
                                                   const char* separators) const {
  Located located;
  located.utf8 = toml_.String(node, key, hint);
  located.where = toml_.Where(node);
  toml_.RejectControlCharacters(located.utf8, node, key);
  located.text = toml_.InCodePage(located.utf8, codePage, node, key);
  // In double-byte code pages the second byte of a character can be a
  // separator where the installer splits this text ("\" or "|").
  for (const char* at = separators; *at; at++) {
    // Counts are compared, not positions: the converted text keeps each separator the UTF-8 had,
    // so an extra one must be a byte inside a converted character; e.g. one "|" written but two
    // stored fails.
    char separator = *at;
    if (std::count(located.text.begin(), located.text.end(), separator) !=
        std::count(located.utf8.begin(), located.utf8.end(), separator))
      Fail(located.where, key,
           fmt::format("a character of \"{}\" is stored with the byte '{}', which the installer reads as a separator",
                       located.utf8, separator),
           "replace the character, or use a code page that stores it without that byte");
  }
  return located;
}

// Returns true for each key it handles so the caller can treat the rest; uninstall is a single
// string and is read here, the tables go to their readers.
bool PostInstallTables::ReadTopLevel(const std::string& key, const toml::node& node, int codePage) {
  if (key == "uninstall") {
    // No separators are passed, so no separator bytes are compared for this command.
    uninstall_ = Read(node, key, "the uninstall program, e.g. \"uninst.exe\"", codePage, "");
    const Located& u = *uninstall_;
    if (u.text.empty() || HasSpaceAtEnds(u.utf8))
      Fail(u.where, key, "the command is empty or has spaces at its ends", "write the program and its parameters");
    // Both '<' and '%' are refused, so a program outside the payload must be placed through
    // [folders], as the hint says.
    if (u.utf8.find('<') != std::string::npos || u.utf8.find('%') != std::string::npos)
      Fail(u.where, key, "the installer does not expand macros in the uninstall command",
           "give the program's name and send it to a folder with [folders], e.g. \"uninst.exe\" = \"<WINDIR>\"");
  } else if (key == "group") {
    ReadGroup(node, codePage);
  } else if (key == "shortcut") {
    ReadShortcuts(node, codePage);
  } else if (key == "registry") {
    ReadRegistry(node, codePage);
  } else if (key == "folders") {
    ReadFolders(node, codePage);
  } else {
    return false;
  }
  return true;
}

// Only DisplayVersion is taken; it replaces ReservedText1 with one name=value line, and
// ProductTable::Compile later fails if [product] version gives it as well.
bool PostInstallTables::ReadSetting(const std::string& key, const toml::node& node, Project& project) {
  if (key != "DisplayVersion") return false;
  Located version = Read(node, key, "the version the installed-programs list shows, e.g. \"1.0\"", project.codePage, "");
  std::string text = InstalledListText("DisplayVersion", AsText(version.text)).c_str();
  project.settings.ReservedText1 = AsText(text);
  return true;
}

void PostInstallTables::ReadGroup(const toml::node& node, int codePage) {
  const char* hint = "[group] takes name, the folder in the start menu's Programs folder";
  const toml::table& table = toml_.Table(node, "group", "write [group] on a line of its own");
  groupWhere_ = toml_.Where(node);
  for (auto&& [name, value] : table) {
    if (name.str() != "name")
      Fail(toml_.Where(value), std::string(name.str()), "unknown key", DidYouMean(std::string(name.str()), {"name"}) + hint);
    // "|" is passed because GroupText joins the group and its shortcuts with it.
    Located group = Read(value, "name", hint, codePage, "|");
    const std::string& g = group.utf8;
    if (g.empty() || HasSpaceAtEnds(g) || g.find_first_of(kNotInNames) != std::string::npos)
      Fail(group.where, "name", "not a folder name", "no <>:\"/|?* and no spaces at the ends; \\ nests folders");
    // Leading, trailing or doubled backslashes would give an empty folder level, while
    // "Vendor\App" is one folder nested in another.
    if (g.front() == '\\' || g.back() == '\\' || g.find("\\\\") != std::string::npos ||
        !IsSafeGroupName(AsText(group.text)))
      Fail(group.where, "name", "the folder would not lie inside the Programs folder",
           "write names such as \"Vendor\\\\App\", without \"..\", device names or a leading \\");
    groupName_ = group;
  }
  // A [group] table without a name key fails here, at the table's own position.
  if (!groupName_) Fail(groupWhere_, "group", "no name is given", hint);
}

void PostInstallTables::ReadShortcuts(const toml::node& node, int codePage) {
  const char* hint = "[[shortcut]] takes name, target and arguments";
  const toml::array* list = node.as_array();
  if (!list) toml_.WrongType(node, "shortcut", "an array of tables", "write [[shortcut]] for each shortcut");
  shortcutsWhere_ = toml_.Where(node);
  for (const toml::node& item : *list) {
    const toml::table& table = toml_.Table(item, "shortcut", "write [[shortcut]] for each shortcut");
    Shortcut shortcut;
    // Flags for the required keys, since a Located member has no empty state of its own.
    bool hasName = false, hasTarget = false;
    for (auto&& [key, value] : table) {
      std::string k(key.str());
      if (k == "name") {
        // Both "\" and "|" are compared after conversion, because the name check below refuses
        // both.
        shortcut.name = Read(value, k, "the shortcut's name in the group, e.g. \"Hello Demo\"", codePage, "\\|");
        hasName = true;
      } else if (k == "target") {
        shortcut.target = Read(value, k, "the program or document, e.g. \"hello.exe\" or '<WINDIR>\\notepad.exe'",
                               codePage, "|");
        hasTarget = true;
      } else if (k == "arguments") {
        shortcut.arguments = Read(value, k, "the program's arguments", codePage, "|");
        if (shortcut.arguments->utf8.find('|') != std::string::npos)
          Fail(shortcut.arguments->where, k, "arguments cannot hold \"|\"", "the installer splits shortcuts at it");
      } else {
        Fail(toml_.Where(value), k, "unknown key", DidYouMean(k, {"name", "target", "arguments"}) + hint);
      }
    }
    // Names whichever key is missing, "name" when both are.
    if (!hasName || !hasTarget) Fail(toml_.Where(item), hasName ? "target" : "name", "is missing", hint);

    Located& name = shortcut.name;
    if (name.utf8.empty() || HasSpaceAtEnds(name.utf8) || name.utf8.find_first_of(kNotInNames) != std::string::npos ||
        name.utf8.find('\\') != std::string::npos || !IsSafeEntryName(AsText(name.text)))
      Fail(name.where, "name", "not a file name",
           "no \\<>:\"/|?*, no spaces at the ends, not only dots and no device name such as CON");
    // The extension goes on both forms so that the stored text and the duplicate check agree;
    // "Hello" becomes "Hello.lnk", while "Hello.LNK" stays as written.
    if (!EndsWithIgnoringCase(name.utf8, kShortcutExtension)) {
      name.utf8 += kShortcutExtension;
      name.text += kShortcutExtension;
    }
    const std::string& target = shortcut.target.utf8;
    // Quotes are refused because GroupText puts its own quotes around the target.
    if (target.empty() || HasSpaceAtEnds(target) || target.find_first_of("\"|") != std::string::npos)
      Fail(shortcut.target.where, "target", "not a program or document path",
           "no quotes, no \"|\", no spaces at the ends; the builder quotes a path with spaces itself");
    // Compared with letter case ignored and after the extension is added, so "Demo" and "demo.lnk"
    // collide.
    for (const Shortcut& earlier : shortcuts_)
      if (Lower(earlier.name.utf8) == Lower(name.utf8))
        Fail(name.where, "name", fmt::format("a shortcut named \"{}\" is already at {}", name.utf8, earlier.name.where),
             "give every shortcut of the group its own name");
    shortcuts_.push_back(shortcut);
  }
}

void PostInstallTables::ReadRegistry(const toml::node& node, int codePage) {
  const char* hint = "[[registry]] takes root, key, value and string or number";
  const toml::array* list = node.as_array();
  if (!list) toml_.WrongType(node, "registry", "an array of tables", "write [[registry]] for each key or value");
  for (const toml::node& item : *list) {
    const toml::table& table = toml_.Table(item, "registry", "write [[registry]] for each key or value");
    RegistryValue entry;
    entry.where = toml_.Where(item);
    bool hasKey = false;
    for (auto&& [key, value] : table) {
      std::string k(key.str());
      if (k == "root") {
        const char* rootHint = "HKEY_LOCAL_MACHINE (HKLM), HKEY_CURRENT_USER (HKCU), HKEY_CLASSES_ROOT (HKCR), "
                               "HKEY_USERS (HKU), HKEY_CURRENT_CONFIG (HKCC) or HKEY_DYN_DATA";
        // Read through String instead of Read: the root only has to match a known name and is
        // stored as the full name.
        std::string root = toml_.String(value, k, rootHint);
        const char* full = FullRootName(root);
        if (!full) Fail(toml_.Where(value), k, fmt::format("unknown root key \"{}\"", root), rootHint);
        entry.root = full;
      } else if (k == "key") {
        entry.key = Read(value, k, "the key below the root, e.g. 'Software\\Vendor\\App'", codePage, "");
        hasKey = true;
      } else if (k == "value") {
        entry.value = Read(value, k, "the value's name; \"\" is the key's default value", codePage, "\\");
      } else if (k == "string") {
        entry.string = Read(value, k, "the value's text; macros such as <INSTALLDIR> are expanded", codePage, "");
      } else if (k == "number") {
        // The range 0 to 0xFFFFFFFF keeps every accepted value intact in the u32 cast.
        entry.number = (u32)toml_.Integer(value, k, 0, 0xFFFFFFFFLL, "a 32-bit number (REG_DWORD)");
      } else {
        Fail(toml_.Where(value), k, "unknown key", DidYouMean(k, {"root", "key", "value", "string", "number"}) + hint);
      }
    }
    if (entry.root.empty()) Fail(entry.where, "root", "is missing", hint);
    if (!hasKey) Fail(entry.where, "key", "is missing", hint);

    const std::string& key = entry.key.utf8;
    // The key may not hold "=", because RegistryText ends the path and begins the data at it.
    if (key.empty() || HasSpaceAtEnds(key) || key.front() == '\\' || key.back() == '\\' ||
        key.find("\\\\") != std::string::npos || key.find('=') != std::string::npos)
      Fail(entry.key.where, "key", "not a registry key path",
           "names separated by single \\, no \"=\", no \\ or spaces at the ends");
    // Without a value the line names only the key, and data without a value name has no place in
    // it.
    if (!entry.value) {
      if (entry.string || entry.number)
        Fail(entry.where, entry.string ? "string" : "number", "data needs a value name",
             "add value = \"Name\" (\"\" for the key's default value)");
    } else {
      const Located& name = *entry.value;
      if (name.utf8.find_first_of("\\=") != std::string::npos)
        Fail(name.where, "value", "a value name cannot hold \\ or \"=\"", "the installer splits the line at them");
      // Exactly one of string and number: equal has_value results mean both or neither.
      if (entry.string.has_value() == entry.number.has_value())
        Fail(entry.where, "value", "needs either string or number", hint);
      // RegistryText marks numbers with "$I", so a string starting with it, in either letter case,
      // would read as a number.
      if (entry.string && Lower(entry.string->utf8.substr(0, 2)) == "$i")
        Fail(entry.string->where, "string", "a text beginning with $I is written as a number",
             "write number = ... for a number, or begin the text otherwise");
      // Counts the name, "=", and either the quoted text or "$I" with the decimal digits; e.g.
      // name "Ver" with string "1.0" takes 3 + 1 + 3 + 2 = 9 bytes. Root and key are not counted.
      size_t length = name.text.size() + 1 + (entry.string ? entry.string->text.size() + 2
                                                            : 2 + std::to_string(*entry.number).size());
      if (length > (size_t)kRegistryValueTextLimit)
        Fail(entry.string ? entry.string->where : name.where, entry.string ? "string" : "value",
             fmt::format("name and data take {} bytes; the installer keeps {}", length, kRegistryValueTextLimit),
             "shorten the value's name or text");
    }
    registry_.push_back(entry);
  }
}

void PostInstallTables::ReadFolders(const toml::node& node, int codePage) {
  const char* hint = "lines \"file.exe\" = \"<WINDIR>\": the file or program goes to that folder";
  const toml::table& table = toml_.Table(node, "folders", "write [folders] on a line of its own");
  foldersWhere_ = toml_.Where(node);
  for (auto&& [key, value] : table) {
    FolderLine line;
    std::string name(key.str());
    // Slashes become backslashes, so "bin/app.exe" and "bin\app.exe" are one key, as
    // IsFolderMapKey compares them.
    std::replace(name.begin(), name.end(), '/', '\\');
    line.name.utf8 = name;
    line.name.where = toml_.Where(value);
    // The key is not a TOML string value, so it is converted here and checked for control
    // characters below instead of through Read.
    line.name.text = toml_.InCodePage(name, codePage, value, name);
    if (name.empty() || HasSpaceAtEnds(name) || name.find_first_of("=;") != std::string::npos ||
        HasControlCharacter(name))
      Fail(line.name.where, name, "not a file name the folder map can hold", "no \"=\" or \";\", no spaces at the ends");
    line.folder = Read(value, name, hint, codePage, "");
    // The 260-byte limit applies to the converted folder text.
    if (line.folder.text.empty() || HasSpaceAtEnds(line.folder.utf8) || line.folder.text.size() > 260)
      Fail(line.folder.where, name, "not a folder", "a folder of up to 260 bytes, e.g. \"<WINDIR>\"");
    // Checked before the push, so each line is compared only with earlier ones; e.g. "App.exe"
    // after "app.exe" fails.
    if (IsFolderMapKey(name))
      Fail(line.name.where, name, "the name is already in [folders]", "names ignore letter case; keep one line");
    folders_.push_back(line);
  }
}

// Turns "/" into "\" and ignores letter case, as ReadFolders stores names; used for duplicates and
// to accept a program that [folders] places elsewhere.
bool PostInstallTables::IsFolderMapKey(const std::string& name) const {
  std::string wanted = name;
  std::replace(wanted.begin(), wanted.end(), '/', '\\');
  for (const FolderLine& line : folders_)
    if (Lower(line.name.utf8) == Lower(wanted)) return true;
  return false;
}

// Fails when the same setting also appears under [settings], naming both positions.
void PostInstallTables::CheckNoRawSetting(const Project& project, const char* setting, const std::string& where,
                                          const std::string& table) const {
  std::string rawWhere;
  if (!ExplicitField(project, setting, &rawWhere)) return;
  Fail(where, table, fmt::format("[settings] {} at {} sets the same", setting, rawWhere),
       fmt::format("use either {} or the raw {} setting", table, setting));
}

std::string PostInstallTables::MissingFromPayload(const Project& project, const std::string& program,
                                                  const std::string& where, const std::string& key) const {
  // Empty means no complaint: absolute or macro paths, names the folder map places and files found
  // in the payload all pass.
  if (!IsPayloadRelative(program) || IsFolderMapKey(program) || PayloadHas(project.filesDir, program)) return "";
  return ErrorText(where, key, fmt::format("\"{}\" is not in the payload folder", program),
                   "name a file of the payload, an absolute path or one with a macro such as "
                   "'<WINDIR>\\notepad.exe'");
}

std::string PostInstallTables::GroupText(const Project& project) const {
  // Compile also calls this when there are shortcuts but no [group], and that case fails here.
  if (!groupName_) Fail(shortcutsWhere_, "shortcut", "shortcuts need a group", "add [group] with name = \"...\"");
  std::string text = groupName_->text;
  // With no shortcuts the text is the group name alone.
  if (shortcuts_.empty()) return text;
  for (const Shortcut& s : shortcuts_) {
    std::string missing = MissingFromPayload(project, s.target.utf8, s.target.where, "target");
    // A missing shortcut target stops the build, while a missing uninstall program in
    // CheckUninstall is only a warning.
    if (!missing.empty()) throw BuildFailure(missing);
    // Quoted, because the installer splits the command after expanding its
    // macros, whose folders may hold spaces.
    text += "|" + s.name.text + "?\"" + s.target.text + "\"";
    // Empty arguments add nothing, so no trailing space is written.
    if (s.arguments && !s.arguments->text.empty()) text += " " + s.arguments->text;
  }
  return text;
}

// Lines are joined by CRLF; each is root\key, and with a value also \name=data, e.g.
// HKEY_CURRENT_USER\Software\App\Ver="1.0" or ...\Count=$I5.
std::string PostInstallTables::RegistryText() const {
  std::string text;
  for (const RegistryValue& r : registry_) {
    if (!text.empty()) text += "\r\n";
    text += r.root + "\\" + r.key.text;
    if (!r.value) continue;
    text += "\\" + r.value->text + "=";
    text += r.string ? "\"" + r.string->text + "\"" : "$I" + std::to_string(*r.number);
  }
  return text;
}

// One name=folder line per entry in file order, joined by CRLF.
std::string PostInstallTables::FolderMapText() const {
  std::string text;
  for (const FolderLine& line : folders_) {
    if (!text.empty()) text += "\r\n";
    text += line.name.text + "=" + line.folder.text;
  }
  return text;
}

void PostInstallTables::CheckUninstall(Project& project) const {
  std::string where;
  // Messages point at the uninstall key when it is used, else at the raw UninstallCommand; with
  // neither, or an empty raw command, there is nothing to check.
  std::string key = uninstall_ ? "uninstall" : "UninstallCommand";
  if (uninstall_)
    where = uninstall_->where;
  else if (!ExplicitField(project, "UninstallCommand", &where) || project.settings.UninstallCommand.Empty())
    return;
  // Checked for both forms, as the message says the uninstall entry is named after ProductName.
  if (!IsUsableUninstallKeyName(project.settings.ProductName))
    Fail(where, key, "the uninstall entry is named after ProductName, which is empty or starts or ends with \\",
         "set [settings] ProductName = \"...\"; without it no uninstall entry is registered");
  // The uninstall program may come from elsewhere than the payload.
  std::string program = uninstall_ ? CommandProgram(AsText(uninstall_->utf8)).c_str() : "";
  // Only a program from the uninstall key is looked up in the payload; a raw UninstallCommand is
  // not.
  bool missing = uninstall_ && IsPayloadRelative(program) && !IsFolderMapKey(program) &&
                 !PayloadHas(project.filesDir, program);
  // The macros the other missing-file hints offer are refused here.
  if (missing)
    project.warnings.push_back(ErrorText(
        uninstall_->where, key, fmt::format("\"{}\" is not in the payload folder", program),
        "put it into the payload folder, or leave uninstall out and set uninstaller = true for the builder's "
        "uninstall.exe, or give a full path such as 'C:\\Tools\\uninst.exe'"));
}

void PostInstallTables::Compile(Project& project) const {
  TSetupRec& s = project.settings;
  // Each table's text is written only when that table was used, and CheckNoRawSetting first makes
  // sure the raw setting was not given as well.
  if (groupName_ || !shortcuts_.empty()) {
    CheckNoRawSetting(project, "GroupName", groupName_ ? groupWhere_ : shortcutsWhere_, "[group]");
    s.GroupName = AsText(GroupText(project));
  }
  if (!registry_.empty()) {
    // Registry messages point at the first entry, since no position is kept for the array itself.
    CheckNoRawSetting(project, "RegistryEntries", registry_.front().where, "[[registry]]");
    s.RegistryEntries = AsText(RegistryText());
  }
  if (!folders_.empty()) {
    CheckNoRawSetting(project, "FolderMap", foldersWhere_, "[folders]");
    s.FolderMap = AsText(FolderMapText());
  }
  if (uninstall_) {
    CheckNoRawSetting(project, "UninstallCommand", uninstall_->where, "uninstall");
    s.UninstallCommand = AsText(uninstall_->text);
  }
  // Runs even without the uninstall key, so a raw UninstallCommand is checked against ProductName
  // too.
  CheckUninstall(project);
}
