// Reading a project file: TOML in, a checked Project out. Every complaint
// names the file, line, column and key and says how to fix it.
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "builder/project/project.h"
#include "builder/project/setting_fields.h"
#include "builder/project/picture_check.h"
#include "builder/project/picture_placement.h"
#include "builder/project/setting_values.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"

namespace fs = std::filesystem;

namespace {

toml::table ParseToml(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string(), "", "cannot open the project file", "check the path");
  std::stringstream content;
  content << in.rdbuf();
  try {
    return toml::parse(content.str(), file.string());
  } catch (const toml::parse_error& e) {
    const auto& at = e.source().begin;
    Fail(fmt::format("{}:{}:{}", file.string(), at.line, at.column), "",
         std::string(e.description()), "the project file must be valid TOML");
  }
}

const char* TypeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a floating-point number";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::array: return "an array";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
  }
}

class ProjectReader {
 public:
  explicit ProjectReader(const fs::path& file) : file_(file), base_(file.parent_path()) {}

  Project Read() {
    toml::table root = ParseToml(file_);
    Project project;
    project.projectFile = file_;
    SetDefaultSettings(project.settings);
    // The code page decides how every text is stored, so it is read first.
    if (const toml::node* node = root.get("codepage")) project.codePage = ReadCodePage(*node);
    for (auto&& [key, node] : root) ReadTopLevel(std::string(key.str()), node, project);
    if (project.filesDir.empty())
      Fail(file_.string(), "files", "no payload folder is given",
           "add files = \"payload\" (a folder next to the project file)");
    CheckPicturePlacement(project);
    return project;
  }

 private:
  std::string Where(const toml::node& node) const {
    const auto& at = node.source().begin;
    return fmt::format("{}:{}:{}", file_.string(), at.line, at.column);
  }

  [[noreturn]] void WrongType(const toml::node& node, const std::string& key, const char* expected,
                              const std::string& hint) const {
    Fail(Where(node), key, fmt::format("value is {}, expected {}", TypeName(node), expected), hint);
  }

  i64 Integer(const toml::node& node, const std::string& key, i64 min, i64 max,
              const std::string& hint) const {
    const auto* value = node.as_integer();
    if (!value) WrongType(node, key, "an integer", hint);
    i64 v = value->get();
    if (v < min || v > max)
      Fail(Where(node), key, fmt::format("value {} is out of range {}..{}", v, min, max), hint);
    return v;
  }

  std::string String(const toml::node& node, const std::string& key, const std::string& hint) const {
    const auto* value = node.as_string();
    if (!value) WrongType(node, key, "a string", hint);
    return value->get();
  }

  bool Boolean(const toml::node& node, const std::string& key, const std::string& hint) const {
    const auto* value = node.as_boolean();
    if (!value) WrongType(node, key, "a boolean (true or false)", hint);
    return value->get();
  }

  fs::path Path(const toml::node& node, const std::string& key, const std::string& hint) const {
    std::string text = String(node, key, hint);
    if (text.empty()) Fail(Where(node), key, "the path is empty", hint);
    fs::path path = fs::u8path(text);
    return path.is_absolute() ? path : base_ / path;
  }

  int ReadCodePage(const toml::node& node) const {
    const char* hint = "use a Windows ANSI code page such as 936 (Simplified Chinese) or 1252";
    int codePage = (int)Integer(node, "codepage", 1, 65535, hint);
    if (!OemCodePageFor(codePage) || !CodePageSupported(codePage))
      Fail(Where(node), "codepage", fmt::format("code page {} is not supported", codePage), hint);
    return codePage;
  }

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
      project.filesDir = Path(node, key, "the folder whose contents the package installs");
      if (!fs::is_directory(project.filesDir))
        Fail(Where(node), key, fmt::format("folder \"{}\" does not exist", project.filesDir.string()),
             "give a folder relative to the project file");
    } else if (key == "stub") {
      project.stub = Path(node, key, "the setup.exe stub to build on");
    } else if (key == "output") {
      project.output = Path(node, key, "the package file to write");
    } else if (key == "method") {
      project.method = (int)Integer(node, key, 0, 1, "0 stores the files, 1 compresses them");
    } else if (key == "level") {
      project.level = (int)Integer(node, key, 1, 9, "1 is fastest, 9 packs smallest");
    } else if (key == "solid") {
      project.solid = Boolean(node, key, "true compresses each file with the previous ones as history");
    } else if (key == "uninstaller") {
      project.uninstaller = Boolean(node, key, "true puts uninstall.exe into the payload and registers it");
    } else if (key == "layout") {
      const char* hint = "one of \"2.6\", \"2.50\" or \"none\"";
      if (!ParseLayout(String(node, key, hint), project.layout))
        Fail(Where(node), key, "unknown data block layout", hint);
    } else {
      Fail(Where(node), key, "unknown key",
           "top-level keys are files, stub, output, method, level, solid, uninstaller, codepage, layout, [settings] and [pictures]");
    }
  }

  void ReadSetting(const std::string& name, const toml::node& node, Project& project) {
    const SettingField* field = FindSettingField(name.c_str());
    if (!field)
      Fail(Where(node), name, "unknown setting",
           "setting names are written as in the documentation, e.g. ProductName, DefaultDir, OsFlags");
    TSetupRec& s = project.settings;
    switch (field->kind) {
      case FieldKind::Flag:
        s.*(field->byte) = Boolean(node, name, field->hint) ? 1 : 0;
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
        s.*(field->text) = Text(bytes.data(), (i32)bytes.size());
        break;
      }
    }
    project.explicitFields.push_back({field, Where(node)});
  }

  void ReadPicture(const std::string& name, const toml::node& node, Project& project) {
    const char* hint = "a PNG, JPEG, GIF or BMP file relative to the project file";
    bool background = name == "background";
    if (!background && name != "dialog")
      Fail(Where(node), name, "unknown picture", "[pictures] takes background and dialog");
    fs::path& path = background ? project.backgroundPicture : project.dialogPicture;
    path = Path(node, name, hint);
    ConvertedPicture picture;
    std::string problem = ConvertPicture(path, background ? PictureRole::Background : PictureRole::Wizard, &picture);
    if (!problem.empty()) Fail(Where(node), name, problem, hint);
    (background ? project.backgroundBitmap : project.dialogBitmap) = std::move(picture.bitmap);
    if (!picture.note.empty()) project.notes.push_back(ErrorText(Where(node), name, picture.note, ""));
  }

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
    if (node.is_integer())  // 0x8000000F-style values are accepted as written
      return (i32)(u32)Integer(node, field.name, -2147483648LL, 0xFFFFFFFFLL, field.hint);
    if (!node.is_string()) WrongType(node, field.name, "an integer or a string", field.hint);
    std::string text = node.as_string()->get();
    i32 colour;
    bool automatic = std::string(field.name) == "TitleColor" && text == "auto";
    if (automatic) return -1;
    if (!ParseColourName(text, colour))
      Fail(Where(node), field.name, fmt::format("\"{}\" is not a colour", text), field.hint);
    return colour;
  }

  std::string ReadText(const SettingField& field, const toml::node& node, int codePage) const {
    std::string utf8;
    if (const auto* value = node.as_string()) {
      utf8 = value->get();
    } else if (const auto* list = node.as_array()) {
      for (size_t i = 0; i < list->size(); i++) {
        if (i) utf8 += "\n";
        utf8 += String(*list->get(i), field.name, field.hint);
      }
    } else if (const auto* table = node.as_table()) {
      const toml::node* file = table->get("file");
      if (!file || table->size() != 1)
        Fail(Where(node), field.name, "a text table takes exactly one key, file", field.hint);
      utf8 = ReadTextFile(Path(*file, field.name, "a UTF-8 text file relative to the project file"), *file,
                          field.name);
    } else {
      WrongType(node, field.name, "a string, a list of strings or { file = \"...\" }", field.hint);
    }
    utf8 = WithCrLf(utf8);
    CodePageResult converted = ConvertFromUtf8(utf8, codePage);
    if (!converted.ok)
      Fail(Where(node), field.name,
           fmt::format("the character {} cannot be written in code page {}",
                       DescribeCharacterAt(utf8, converted.badOffset), codePage),
           "use characters of the package's code page, or change codepage");
    return converted.bytes;
  }

  std::string ReadTextFile(const fs::path& path, const toml::node& node, const std::string& key) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(Where(node), key, fmt::format("cannot read \"{}\"", path.string()), "check the path");
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
  }

  fs::path file_;
  fs::path base_;
};

}  // namespace

Project LoadProject(const fs::path& file) { return ProjectReader(file).Read(); }
