// Reading a project file: TOML in, a checked Project out. Every complaint
// names the file, line, column and key and says how to fix it.
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "builder/package/volume_split.h"
#include "builder/project/project.h"
#include "builder/project/setting_fields.h"
#include "builder/project/picture_check.h"
#include "builder/project/post_install_tables.h"
#include "builder/project/product_table.h"
#include "builder/project/picture_placement.h"
#include "builder/project/setting_values.h"
#include "builder/project/toml_reader.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"
#include "builder/util/nearest_name.h"
#include "common/language.h"
#include "common/text_case.h"

namespace fs = std::filesystem;

namespace {

// Names a project file accepts at its top level, used for the nearest-name suggestions in errors.
// The function-local static is built on the first call and shared by every later call.
const std::vector<std::string>& TopLevelNames() {
  static const std::vector<std::string> names = {
      "files",         "stub",     "output",   "method",   "level",       "solid",        "volume_size",
      "uninstaller",   "codepage", "language", "layout",   "on_failure", "keep_obsolete", "product", "sign",     "password_file", "password_env", "password_prompt",
      "uninstall",     "settings", "pictures", "group",    "shortcut",    "registry",     "folders"};
  return names;
}

// Every [settings] name: DisplayVersion, which is not in kSettingFields, followed by each
// kSettingFields entry in table order. Like TopLevelNames it feeds the nearest-name suggestions,
// so a setting written at the top level can be pointed back under [settings].
const std::vector<std::string>& SettingNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"DisplayVersion"};
    for (int i = 0; i < kSettingFieldCount; i++) all.push_back(kSettingFields[i].name);
    return all;
  }();
  return names;
}

// Reads the whole file as bytes and hands the text to toml++ with the path as source name, so
// parse errors carry it. A file that cannot be opened or is not valid TOML ends in Fail rather
// than returning.
toml::table ParseToml(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string(), "", "cannot open the project file", "check the path");
  std::stringstream content;
  content << in.rdbuf();
  try {
    return toml::parse(content.str(), file.string());
  } catch (const toml::parse_error& e) {
    // toml++ reports where the bad text begins; the message becomes path:line:column, e.g.
    // "setup.toml:12:8".
    const auto& at = e.source().begin;
    std::string what(e.description());
    // Bad escape sequences usually come from backslashes in Windows paths written in double
    // quotes, so that case gets the single-quote hint instead of the general one.
    bool escape = what.find("escape sequence") != std::string::npos;
    Fail(fmt::format("{}:{}:{}", file.string(), at.line, at.column), "", what,
         escape ? kSingleQuotesHint : "the project file must be valid TOML");
  }
}

// Turns one project file into a Project. Read parses the TOML, walks the top-level keys once, then
// lets the post-install tables, the product table and the picture placement check the finished
// project. Path and text helpers resolve names against the project file's folder.
class ProjectReader : TomlReader {
 public:
  explicit ProjectReader(const fs::path& file)
      : TomlReader(file), file_(file), base_(file.parent_path()), tables_(file), product_(file) {}

  // Settings start from their defaults, so only keys the file names change them. The tables and
  // product parts are compiled after every key is seen, because their keys may appear in any
  // order.
  Project Read() {
    toml::table root = ParseToml(file_);
    Project project;
    project.projectFile = file_;
    SetDefaultSettings(project.settings);
    // The code page decides how every text is stored, so it is read first.
    if (const toml::node* node = root.get("codepage")) project.codePage = ReadCodePage(*node);
    // codepage comes round again in this loop; its branch in ReadTopLevel does nothing, so it is
    // not read twice.
    for (auto&& [key, node] : root) ReadTopLevel(std::string(key.str()), node, project);
    // files is the only required key: a file without it fails here, after all other keys have been
    // checked.
    if (project.filesDir.empty())
      Fail(file_.string(), "files", "no payload folder is given",
           "add files = \"payload\" (a folder next to the project file)");
    tables_.Compile(project);
    product_.Compile(project);
    // Runs last, once both pictures and all settings that place them are known.
    CheckPicturePlacement(project);
    return project;
  }

 private:
  // A non-empty, control-free UTF-8 string as a path. A relative path is taken from the project
  // file's folder, e.g. "payload" in C:\p\setup.toml gives C:\p\payload; an absolute one is kept
  // as given.
  fs::path Path(const toml::node& node, const std::string& key, const std::string& hint) const {
    std::string text = String(node, key, hint);
    if (text.empty()) Fail(Where(node), key, "the path is empty", hint);
    RejectControlCharacters(text, node, key);
    fs::path path = fs::u8path(text);
    return path.is_absolute() ? path : base_ / path;
  }

  // An integer is taken as bytes and must be at least 1. A string such as "650M" is left to
  // ParseVolumeSize, and anything it rejects fails with the size hint.
  u64 VolumeSize(const toml::node& node, const std::string& key) const {
    const char* hint = "a size in bytes, or with K, M or G: \"1.44M\", \"650M\", \"4G\"";
    if (const auto* value = node.as_integer()) {
      if (value->get() < 1) Fail(Where(node), key, fmt::format("value {} is not a size", value->get()), hint);
      return (u64)value->get();
    }
    u64 bytes = 0;
    if (!ParseVolumeSize(String(node, key, hint), bytes))
      Fail(Where(node), key, fmt::format("\"{}\" is not a size", String(node, key, hint)), hint);
    return bytes;
  }

  // The value must lie in 1..65535, have an OEM code page paired with it and be supported for
  // conversion; otherwise the build fails.
  int ReadCodePage(const toml::node& node) const {
    const char* hint = "use a Windows ANSI code page such as 936 (Simplified Chinese) or 1252";
    int codePage = (int)Integer(node, "codepage", 1, 65535, hint);
    if (!OemCodePageFor(codePage) || !CodePageSupported(codePage))
      Fail(Where(node), "codepage", fmt::format("code page {} is not supported", codePage), hint);
    return codePage;
  }

  // Each key is matched by name. Keys not handled here go to the post-install tables. Only a key
  // that neither knows about fails as unknown.
  void ReadTopLevel(const std::string& key, const toml::node& node, Project& project) {
    if (key == "settings") {
      const auto* table = node.as_table();
      if (!table) WrongType(node, key, "a table", "write [settings] on a line of its own");
      for (auto&& [name, value] : *table) ReadSetting(std::string(name.str()), value, project);
    } else if (key == "pictures") {
      const auto* table = node.as_table();
      if (!table) WrongType(node, key, "a table", "write [pictures] on a line of its own");
      for (auto&& [name, value] : *table) ReadPicture(std::string(name.str()), value, project);
    } else if (key == "codepage") {
      // read before everything else
    } else if (key == "files") {
      // The folder must exist. An empty folder only adds a warning, since a package that installs
      // nothing can still be built.
      project.filesDir = Path(node, key, "the folder whose contents the package installs");
      if (!fs::is_directory(project.filesDir))
        Fail(Where(node), key, fmt::format("folder \"{}\" does not exist", project.filesDir.string()),
             "give a folder relative to the project file");
      // The error_code form keeps is_empty from throwing; on an error it returns false, so no
      // warning is added.
      std::error_code ec;
      if (fs::is_empty(project.filesDir, ec))
        project.warnings.push_back(ErrorText(Where(node), key,
                                             fmt::format("folder \"{}\" is empty: the package installs no files",
                                                         project.filesDir.string()),
                                             "put the files to install into it, or check the path"));
    } else if (key == "stub") {
      project.stub = Path(node, key, "the setup.exe stub to build on");
    } else if (key == "output") {
      project.output = Path(node, key, "the package file to write");
    } else if (key == "method") {
      const char* hint = "\"auto\" (the default) picks for each file; 0 stores, 1 compresses with LZ77, 2 also "
                         "with the filters for programs, sound and pictures";
      // A string must be exactly "auto" and selects kMethodAuto; any other value must be an
      // integer 0..2.
      if (node.is_string()) {
        if (String(node, key, hint) != "auto") Fail(Where(node), key, "unknown method", hint);
        project.method = kMethodAuto;
      } else {
        project.method = (int)Integer(node, key, 0, 2, hint);
      }
    } else if (key == "level") {
      project.level = (int)Integer(node, key, 1, 9, "1 is fastest, 9 packs smallest");
    } else if (key == "solid") {
      project.solid = Boolean(node, key, "true compresses each file with the previous ones as history");
    } else if (key == "volume_size") {
      project.volumeSize = VolumeSize(node, key);
    } else if (key == "uninstaller") {
      project.uninstaller = Boolean(node, key, "true puts uninstall.exe into the payload and registers it");
    } else if (key == "password_file" || key == "password_env" || key == "password_prompt") {
      ReadPasswordSource(key, node, project.password);
    } else if (key == "sign") {
      const char* hint = "a command with {in} for the package, e.g. \"osslsigncode sign -pkcs12 my.p12 "
                         "-readpass pass.txt -in {in} -out {out}\"";
      project.signCommand = String(node, key, hint);
      // The location is kept with the command, so later problems with the signing step can point
      // at this key.
      project.signWhere = Where(node);
      if (project.signCommand.find("{in}") == std::string::npos)
        Fail(Where(node), key, "the command does not name the package", hint);
    } else if (key == "on_failure") {
      const char* hint = "\"rollback\" (the default) undoes a failed or cancelled installation; \"keep\" keeps "
                         "the files it installed";
      std::string value = String(node, key, hint);
      if (value != "rollback" && value != "keep") Fail(Where(node), key, "unknown value", hint);
      // Only "rollback" and "keep" pass the check above, so the flag is true just for "keep".
      project.settings.KeepOnFailure = value == "keep";
    } else if (key == "keep_obsolete") {
      project.settings.KeepObsolete =
          Boolean(node, key, "true keeps the files an earlier version installed that this one no longer ships");
    } else if (key == "product") {
      product_.Read(node, project.codePage);
    } else if (key == "language") {
      const char* hint = "\"auto\" (the default) shows the installer in the user's language (Chinese for Chinese "
                         "Windows, English otherwise); \"zh-CN\" or \"en\" always in that one";
      if (!LanguageFromName(String(node, key, hint).c_str(), project.settings.Language))
        Fail(Where(node), key, "unknown language", hint);
    } else if (key == "layout") {
      const char* hint = "one of \"2.6\", \"2.50\" or \"none\"";
      if (!ParseLayout(String(node, key, hint), project.layout))
        Fail(Where(node), key, "unknown data block layout", hint);
    } else if (!tables_.ReadTopLevel(key, node, project.codePage)) {
      // When the key is close to a setting name but to no top-level name, it was most likely meant
      // for [settings], and the hint says so instead of listing every top-level key.
      std::string setting = NearestName(key, SettingNames());
      if (!setting.empty() && NearestName(key, TopLevelNames()).empty())
        Fail(Where(node), key, "unknown key",
             fmt::format("`{}` is a setting: put it under [settings]", setting));
      Fail(Where(node), key, "unknown key",
           DidYouMean(key, TopLevelNames()) +
               "top-level keys are files, stub, output, method, level, solid, volume_size, uninstaller, codepage, "
               "language, layout, on_failure, keep_obsolete, sign, password_file, password_env, password_prompt, "
               "uninstall, [settings], [product], [pictures], [group], [[shortcut]], [[registry]] and [folders]");
    }
  }

  // A second source fails even if it has the same kind as the first. password_prompt = false
  // records its location but leaves the kind None, so a later source is still accepted.
  void ReadPasswordSource(const std::string& key, const toml::node& node, PasswordSource& source) {
    if (source.kind != PasswordSource::None)
      Fail(Where(node), key, "the password is given twice",
           "keep one of password_file, password_env and password_prompt");
    source.where = Where(node);
    if (key == "password_file") {
      source.kind = PasswordSource::File;
      source.value = Path(node, key, "a file whose first line is the password, relative to the project file").string();
    } else if (key == "password_env") {
      source.kind = PasswordSource::Environment;
      source.value = String(node, key, "the name of an environment variable that holds the password");
      if (source.value.empty()) Fail(Where(node), key, "the variable's name is empty", "e.g. password_env = \"SETUP_PASSWORD\"");
    } else if (Boolean(node, key, "true asks for the password when the package is built")) {
      source.kind = PasswordSource::Prompt;
    }
  }

  // The post-install tables may claim the name first. Otherwise the name must be in
  // kSettingFields, and the value is checked by its kind and written through the field's member
  // pointer into the settings record.
  void ReadSetting(const std::string& name, const toml::node& node, Project& project) {
    if (tables_.ReadSetting(name, node, project)) return;
    const SettingField* field = FindSettingField(name.c_str());
    if (!field) {
      std::string setting = NearestName(name, SettingNames());
      std::string topLevel = NearestName(name, TopLevelNames());
      // The reverse of the top-level case: a name that only resembles a top-level key is taken to
      // be misplaced under [settings].
      if (setting.empty() && !topLevel.empty())
        Fail(Where(node), name, "unknown setting",
             fmt::format("`{}` is a top-level key: put it above the first [table] line", topLevel));
      Fail(Where(node), name, "unknown setting",
           DidYouMean(name, SettingNames()) +
               "setting names are written as in the documentation, e.g. ProductName, DefaultDir, OsFlags");
    }
    TSetupRec& s = project.settings;
    switch (field->kind) {
      case FieldKind::Flag:
        // Flags normally live in a u8 member. A field with no byte pointer uses its i32 member and
        // gets 0 or 1 written to it whole.
        if (field->byte)
          s.*(field->byte) = Boolean(node, name, field->hint) ? 1 : 0;
        else  // a flag that is one bit of a number
          s.*(field->number) = Boolean(node, name, field->hint) ? 1 : 0;
        break;
      case FieldKind::Byte:
        s.*(field->byte) = (u8)Integer(node, name, field->min, field->max, field->hint);
        break;
      case FieldKind::Number:
        s.*(field->number) = (i32)Integer(node, name, field->min, field->max, field->hint);
        break;
      case FieldKind::Bits:
        s.*(field->bits) = ReadBits(*field, node);
        break;
      case FieldKind::Colour:
        s.*(field->number) = ReadColour(*field, node);
        break;
      case FieldKind::Text: {
        std::string bytes = ReadText(*field, node, project.codePage);
        // The text is stored as code-page bytes with an explicit length.
        s.*(field->text) = Text(bytes.data(), (i32)bytes.size());
        // The check runs on the converted text, case-insensitively, so "<installdir>" is caught
        // too; it only warns and the value is kept.
        if (name == "DefaultDir" && FindIgnoringCase(s.DefaultDir, "<INSTALLDIR>") >= 0)
          project.warnings.push_back(ErrorText(Where(node), name,
                                               "<INSTALLDIR> is empty here: the installer reads DefaultDir "
                                               "before a folder is chosen",
                                               "start with a folder macro, e.g. '<PROGRAMS>\\My App'"));
        break;
      }
    }
    // Records every setting the file gave, with its location, so later checks can tell explicit
    // values from defaults.
    project.explicitFields.push_back({field, Where(node)});
  }

  // Only background and dialog are accepted. The picture is converted at once in its role, and a
  // conversion problem fails at this key; a note from the conversion is kept in the project notes.
  void ReadPicture(const std::string& name, const toml::node& node, Project& project) {
    const char* hint = "a PNG, JPEG, GIF or BMP file relative to the project file";
    bool background = name == "background";
    if (!background && name != "dialog")
      Fail(Where(node), name, "unknown picture",
           DidYouMean(name, {"background", "dialog"}) + "[pictures] takes background and dialog");
    fs::path& path = background ? project.backgroundPicture : project.dialogPicture;
    path = Path(node, name, hint);
    ConvertedPicture picture;
    std::string problem = ConvertPicture(path, background ? PictureRole::Background : PictureRole::Wizard, &picture);
    if (!problem.empty()) Fail(Where(node), name, problem, hint);
    (background ? project.backgroundBitmap : project.dialogBitmap) = std::move(picture.bitmap);
    if (!picture.note.empty()) project.notes.push_back(ErrorText(Where(node), name, picture.note, ""));
  }

  // Only TitleFontStyle takes a list of style names; any other Bits field given a list fails as
  // needing an integer. Names are ORed, e.g. ["bold", "italic"] gives 2 | 4 = 6, and an unknown
  // name fails.
  u32 ReadBits(const SettingField& field, const toml::node& node) const {
    if (const auto* list = node.as_array()) {
      if (std::string(field.name) != "TitleFontStyle") WrongType(node, field.name, "an integer", field.hint);
      u32 bits = 0;
      for (const toml::node& item : *list) {
        std::string style = String(item, field.name, field.hint);
        u32 bit = FontStyleBit(style);
        if (!bit) Fail(Where(item), field.name, fmt::format("unknown style \"{}\"", style), field.hint);
        bits |= bit;
      }
      return bits;
    }
    return (u32)Integer(node, field.name, field.min, field.max, field.hint);
  }

  i32 ReadColour(const SettingField& field, const toml::node& node) const {
    // Accepting the range up to 0xFFFFFFFF and casting through u32 keeps the bit pattern:
    // 2147483663 (0x8000000F) is stored as the i32 -2147483633.
    if (node.is_integer())  // 0x8000000F-style values are accepted as written
      return (i32)(u32)Integer(node, field.name, -2147483648LL, 0xFFFFFFFFLL, field.hint);
    if (!node.is_string()) WrongType(node, field.name, "an integer or a string", field.hint);
    std::string text = node.as_string()->get();
    i32 colour;
    // "auto" is accepted only for TitleColor and is stored as -1; other strings must be "#RRGGBB"
    // or a system colour name.
    bool automatic = std::string(field.name) == "TitleColor" && text == "auto";
    if (automatic) return -1;
    if (!ParseColourName(text, colour))
      Fail(Where(node), field.name, fmt::format("\"{}\" is not a colour", text), field.hint);
    return colour;
  }

  std::string ReadText(const SettingField& field, const toml::node& node, int codePage) const {
    // Paths, names and commands are one line; a text of several lines takes
    // line breaks, and the agreement tabs too.
    const std::string name = field.name;
    // Only AgreementText may contain tabs, and only AgreementText, FolderMap and RegistryEntries
    // may contain line breaks inside a string.
    bool agreement = name == "AgreementText";
    bool lines = agreement || name == "FolderMap" || name == "RegistryEntries";
    const char* inLine = agreement ? "\t" : "";
    std::string utf8;
    if (const auto* value = node.as_string()) {
      utf8 = value->get();
      RejectControlCharacters(utf8, node, name, agreement ? "\t\r\n" : lines ? "\r\n" : "");
    } else if (const auto* list = node.as_array()) {
      for (size_t i = 0; i < list->size(); i++) {
        // List items are joined with LF, so ["a", "b"] becomes "a\nb"; no item may hold a line
        // break itself, and only agreement lines may hold tabs.
        if (i) utf8 += "\n";
        std::string line = String(*list->get(i), field.name, field.hint);
        RejectControlCharacters(line, *list->get(i), name, inLine);
        utf8 += line;
      }
    } else if (const auto* table = node.as_table()) {
      const toml::node* file = table->get("file");
      // The table form must hold exactly one key, file; any extra key fails.
      if (!file || table->size() != 1)
        Fail(Where(node), field.name, "a text table takes exactly one key, file", field.hint);
      utf8 = ReadTextFile(Path(*file, field.name, "a UTF-8 text file relative to the project file"), *file,
                          field.name);
    } else {
      WrongType(node, field.name, "a string, a list of strings or { file = \"...\" }", field.hint);
    }
    // Every source ends the same way: line breaks become CR LF, then the UTF-8 text is converted
    // to the project's code page, e.g. "a\nb" is stored as "a\r\nb".
    return InCodePage(WithCrLf(utf8), codePage, node, field.name);
  }

  std::string ReadTextFile(const fs::path& path, const toml::node& node, const std::string& key) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(Where(node), key, fmt::format("cannot read \"{}\"", path.string()), "check the path");
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    // A leading UTF-8 byte order mark is dropped so it does not reach the converted text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
  }

  fs::path file_;
  fs::path base_;
  // Both helpers are built with the project file's path and gather their keys during the walk;
  // Read compiles them into the project afterwards.
  PostInstallTables tables_;
  ProductTable product_;
};

}  // namespace

// A fresh reader for each call, so no state carries over between projects.
Project LoadProject(const fs::path& file) { return ProjectReader(file).Read(); }
