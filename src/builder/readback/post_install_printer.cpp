/*
 * Prints a package's post-install settings as project-file TOML, running each text through the
 * installer's own parsers so that what is printed matches what the installer does. Printer gathers
 * the output and converts every code-page Text to UTF-8 before quoting it. PostInstallTablesText
 * adds the uninstall key, then the folder, group/shortcut and registry tables, each only when its
 * setting is non-empty. ProductTableText and DisplayVersionLine take their values from
 * ReservedText1 through InstalledListValue.
 */
#include "builder/readback/post_install_printer.h"

#include <fmt/format.h>

#include "builder/readback/settings_printer.h"
#include "builder/util/codepage.h"
#include "common/text_case.h"
#include "common/text_list.h"
#include "extract/entry_names.h"
#include "postinstall/program_group.h"
#include "postinstall/registry_entries.h"
#include "postinstall/uninstall_registration.h"
#include "startup/command_text.h"
#include "startup/folder_map.h"
#include "startup/registry_macros.h"

namespace {

// Collects lines in out_ and converts each Text with the package's code page, so the caller only
// ever passes raw setting texts.
class Printer {
 public:
  explicit Printer(int codePage) : codePage_(codePage) {}

  std::string Utf8(const Text& text) const {
    return ConvertToUtf8(std::string(text.c_str(), (size_t)text.Length()), codePage_);
  }
  std::string Quoted(const Text& text) const { return QuoteForToml(Utf8(text)); }
  void Line(const std::string& line) { out_ += line + "\n"; }
  void Key(const char* key, const Text& value) { Line(fmt::format("{} = {}", key, Quoted(value))); }
  void Comment(const std::string& what, const Text& text) { Line(fmt::format("# {}: {}", what, Utf8(text))); }
  std::string Result() const { return out_; }

 private:
  int codePage_;
  std::string out_;
};

void Lines(const Text& text, TextList& lines) { lines.SetLines(text.c_str(), text.Length()); }

// The installer splits a shortcut's command after expanding its macros; here
// they stay, so each "<...>" is kept whole as if it expanded without spaces.
void SplitCommand(const Text& command, Text& program, Text& arguments) {
  std::string masked(command.c_str(), (size_t)command.Length());
  std::string original = masked;
  // Inside each "<...>", spaces, brackets and bars become \x01, which keeps the string's length
  // unchanged so that offsets map one-to-one onto the original. After masking, the search resumes
  // after the '>'. An unclosed '<' ends the masking and leaves the rest as it is.
  for (size_t open = masked.find('<'); open != std::string::npos; open = masked.find('<', open + 1)) {
    size_t close = masked.find('>', open);
    if (close == std::string::npos) break;
    for (size_t i = open; i <= close; i++)
      if (masked[i] == ' ' || masked[i] == '<' || masked[i] == '>' || masked[i] == '|') masked[i] = '\x01';
    open = close;
  }
  Text maskedText(masked.data(), (i32)masked.size());
  Text maskedProgram = CommandProgram(maskedText);
  Text maskedArguments = CommandParameters(maskedText);
  // Put the masked characters back: the program is the first stretch of the
  // command that reads like it (quotes aside), the arguments its very end.
  std::string maskedProgramText(maskedProgram.c_str(), (size_t)maskedProgram.Length());
  // The masked program text is searched for in the masked command, and the same span is copied
  // from the original. When it is empty or not found, the masked text is used as it stands.
  size_t at = maskedProgramText.empty() ? std::string::npos : masked.find(maskedProgramText);
  std::string programText = at == std::string::npos ? maskedProgramText : original.substr(at, maskedProgramText.size());
  // The arguments are the last characters of the command, as many as the masked arguments hold.
  std::string argumentsText = original.substr(original.size() - (size_t)maskedArguments.Length());
  program = Text(programText.data(), (i32)programText.size());
  arguments = Text(argumentsText.data(), (i32)argumentsText.size());
}

void PrintFolders(Printer& p, const Text& folderMap) {
  TextList lines;
  Lines(folderMap, lines);
  p.Line("[folders]");
  for (i32 i = 0; i < lines.Count(); i++) {
    Text key = FolderMapKey(lines[i]);
    // A line without a key is shown as a comment rather than dropped, so that nothing in the map
    // goes unseen.
    if (key.Empty())
      p.Comment("not a name=folder line, ignored", lines[i]);
    else
      p.Line(fmt::format("{} = {}", p.Quoted(key), p.Quoted(FolderMapValue(lines[i]))));
  }
  p.Line("");
}

void PrintGroup(Printer& p, const Text& groupName) {
  p.Line("[group]");
  p.Key("name", GroupFolderName(groupName));
  if (!IsSafeGroupName(groupName)) p.Line("# the installer refuses this name: no group is made");
  p.Line("");
  // GroupName is the group name followed by '|'-separated "name?command" definitions; with no '|'
  // there are no shortcuts to print.
  i32 bar = groupName.Find('|');
  if (bar < 0) return;
  Text rest = groupName.From(bar + 1);
  while (!rest.Empty()) {
    bar = rest.Find('|');
    Text definition = bar < 0 ? rest : rest.Left(bar);
    i32 question = definition.Find('?');
    // A definition without '?' ends the parse, and everything from it on is printed as one
    // comment.
    if (question < 0) {
      p.Comment("the installer stops at this definition without \"?\" and ignores the rest", rest);
      p.Line("");
      return;
    }
    Text command = definition.From(question + 1);
    Text name = NameWithoutFolders(definition.Left(question));
    p.Line("[[shortcut]]");
    p.Key("name", name);
    if (!IsSafeEntryName(name)) p.Line("# the installer refuses this name: no shortcut is made");
    Text target, arguments;
    SplitCommand(command, target, arguments);
    p.Key("target", target);
    if (!arguments.Empty()) p.Key("arguments", arguments);
    p.Line("");
    if (bar < 0) break;
    rest = rest.From(bar + 1);
  }
}

const char* FullRootName(RegistryRoot root) {
  switch (root) {
    case RootClassesRoot: return "HKEY_CLASSES_ROOT";
    case RootLocalMachine: return "HKEY_LOCAL_MACHINE";
    case RootUsers: return "HKEY_USERS";
    case RootCurrentConfig: return "HKEY_CURRENT_CONFIG";
    case RootDynData: return "HKEY_DYN_DATA";
    default: return "HKEY_CURRENT_USER";
  }
}

void PrintRegistry(Printer& p, const Text& entries) {
  TextList lines;
  Lines(entries, lines);
  for (i32 i = 0; i < lines.Count(); i++) {
    TRegistryLine line;
    if (!ParseRegistryLine(lines[i], line)) {
      // Blank lines are skipped without a comment. The number shown is the line's zero-based index
      // in the list.
      if (!lines[i].Empty()) p.Comment(fmt::format("line {} is skipped by the installer", i), lines[i]);
      continue;
    }
    p.Line("[[registry]]");
    p.Line(fmt::format("root = \"{}\"", FullRootName(line.Root)));
    // The root name is shown as written whenever it differs, ignoring case, from the full name
    // printed above.
    if (!SameTextIgnoringCase(line.RootName, FullRootName(line.Root)))
      p.Comment("written as", line.RootName);
    // The first character of KeyPath and one trailing backslash are left out of the printed key.
    Text key = line.KeyPath.From(1);
    if (key.Last() == '\\') key = key.Left(key.Length() - 1);
    p.Key("key", key);
    if (line.HasValue) {
      p.Key("value", line.ValueName);
      if (line.IsNumber)
        p.Line(fmt::format("number = {}", line.Number));
      else
        p.Key("string", line.Data);
    }
    p.Line("");
  }
}

}  // namespace

std::string PostInstallTablesText(const TSetupRec& s, int codePage) {
  Printer p(codePage);
  if (!s.UninstallCommand.Empty()) {
    p.Key("uninstall", s.UninstallCommand);
    if (!IsUsableUninstallKeyName(UninstallKeyName(s)))
      p.Line("# ProductName is empty or starts or ends with \\: no uninstall entry is registered");
    p.Line("");
  }
  if (!s.FolderMap.Empty()) PrintFolders(p, s.FolderMap);
  if (!s.GroupName.Empty()) PrintGroup(p, s.GroupName);
  if (!s.RegistryEntries.Empty()) PrintRegistry(p, s.RegistryEntries);
  return p.Result();
}

std::string ProductTableText(const TSetupRec& s, int codePage) {
  Text publisher = InstalledListValue(s.ReservedText1, "Publisher");
  Text url = InstalledListValue(s.ReservedText1, "URLInfoAbout");
  // When none of the three values is present, no [product] header is printed at all.
  if (s.ProductId.Empty() && publisher.Empty() && url.Empty()) return "";
  Printer p(codePage);
  p.Line("[product]");
  if (!s.ProductId.Empty()) p.Key("id", s.ProductId);
  if (!publisher.Empty()) p.Key("publisher", publisher);
  if (!url.Empty()) p.Key("url", url);
  p.Line("");
  return p.Result();
}

std::string DisplayVersionLine(const TSetupRec& s, int codePage) {
  Text version = InstalledListValue(s.ReservedText1, "DisplayVersion");
  if (version.Empty()) return "";
  return "DisplayVersion = " + QuoteForToml(ConvertToUtf8(version.c_str(), codePage));
}
