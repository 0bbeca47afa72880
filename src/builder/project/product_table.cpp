/*
 * Reads the [product] table into optional values with their positions, then writes them into the
 * settings. The installed-programs list values go into ReservedText1 and the id into ProductId.
 * Compile needs the whole file read first, since a DisplayVersion from [settings] already in
 * ReservedText1 makes a second version fail.
 */
#include "builder/project/product_table.h"

#include <fmt/format.h>

#include "builder/util/failure.h"
#include "builder/util/nearest_name.h"
#include "postinstall/uninstall_registration.h"

namespace {

const char kIdHint[] = "a name that stays the same from version to version, e.g. id = \"HelloDemo\"";
// Longest registry key name Windows takes.
const size_t kMaxKeyName = 255;

Text AsText(const std::string& s) { return Text(s.data(), (i32)s.size()); }

// Appends after any lines already there, such as a DisplayVersion from [settings], with CRLF
// between lines.
void AddLine(Text& lines, const char* name, const std::string& value) {
  if (!lines.Empty()) lines += "\r\n";
  lines += InstalledListText(name, AsText(value));
}

}  // namespace

ProductTable::Located ProductTable::ReadText(const toml::node& node, const std::string& key, const char* hint,
                                             int codePage) const {
  Located located;
  std::string utf8 = toml_.String(node, key, hint);
  located.where = toml_.Where(node);
  toml_.RejectControlCharacters(utf8, node, key);
  // Empty text is refused for every key of this table.
  if (utf8.empty()) Fail(located.where, key, "the text is empty", hint);
  located.text = toml_.InCodePage(utf8, codePage, node, key);
  return located;
}

void ProductTable::Read(const toml::node& node, int codePage) {
  const char* hint = "[product] takes id, version, publisher and url";
  const toml::table& table = toml_.Table(node, "product", "write [product] on a line of its own");
  for (auto&& [name, value] : table) {
    std::string key(name.str());
    if (key == "id") {
      id_ = ReadText(value, key, kIdHint, codePage);
      // Checked on the converted bytes, which are what the registry key name holds.
      if (id_->text.find('\\') != std::string::npos || id_->text.size() > kMaxKeyName)
        Fail(id_->where, key, "the id names a registry key: no \\ and at most 255 bytes", kIdHint);
    } else if (key == "version") {
      version_ = ReadText(value, key, "the version the installed-programs list shows, e.g. \"1.0\"", codePage);
    } else if (key == "publisher") {
      publisher_ = ReadText(value, key, "the publisher the installed-programs list shows", codePage);
    } else if (key == "url") {
      url_ = ReadText(value, key, "the product's web page, e.g. \"https://example.org/hello\"", codePage);
    } else {
      Fail(toml_.Where(value), key, "unknown key", DidYouMean(key, {"id", "version", "publisher", "url"}) + hint);
    }
  }
}

void ProductTable::Compile(Project& project) const {
  TSetupRec& s = project.settings;
  if (version_) {
    if (!InstalledListValue(s.ReservedText1, "DisplayVersion").Empty())
      Fail(version_->where, "version", "the version is given twice",
           "keep [product] version and leave [settings] DisplayVersion out");
    AddLine(s.ReservedText1, "DisplayVersion", version_->text);
  }
  if (publisher_) AddLine(s.ReservedText1, "Publisher", publisher_->text);
  if (url_) AddLine(s.ReservedText1, "URLInfoAbout", url_->text);
  if (id_) {
    // Only a warning: the id is stored anyway.
    if (s.UninstallCommand.Empty() && !project.uninstaller)
      project.warnings.push_back(ErrorText(id_->where, "id", "the package has no uninstall support, so the id is not used",
                                           "set uninstaller = true or uninstall"));
    s.ProductId = AsText(id_->text);
  } else if (!s.ProductName.Empty() && s.ProductName.Find('\\') < 0 && (size_t)s.ProductName.Length() <= kMaxKeyName) {
    s.ProductId = s.ProductName;
  }
}
