/*
 * Walks the payload folder recursively into archive entries. Each name is checked against Windows
 * rules and converted to the OEM code page. Siblings are sorted by their stored bytes and checked
 * for case twins, and each folder's entry precedes its contents. Any problem stops the scan with a
 * failure naming the path.
 */
#include "builder/archive/payload.h"

#include <algorithm>

#include <fmt/format.h>

#include "builder/archive/file_meta.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"

namespace fs = std::filesystem;

namespace {

void CheckWindowsName(const std::string& name, const fs::path& path) {
  for (char c : name) {
    // The test runs on the UTF-8 name, so bytes of 128 and above pass here and are left to the
    // code page conversion.
    if ((unsigned char)c < 32 || std::string("<>:\"|?*\\").find(c) != std::string::npos)
      Fail(path.string(), "", fmt::format("the name contains '{}', which Windows does not allow", c),
           "rename the file");
  }
  if (name.back() == '.' || name.back() == ' ')
    Fail(path.string(), "", "the name ends with a dot or a space, which Windows drops", "rename the file");
}

struct Child {
  std::string stored;  // OEM bytes of this name alone
  std::string utf8;
  fs::path path;
  bool folder;
};

std::string FoldedAscii(std::string name) {
  // Only ASCII letters fold, so names differing in the case of non-ASCII letters are not caught.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return name;
}

// Windows file names ignore letter case: two such names would land on one file.
void CheckNoCaseTwins(const std::vector<Child>& children) {
  std::vector<std::pair<std::string, const Child*>> folded;
  for (const Child& c : children) folded.push_back({FoldedAscii(c.stored), &c});
  // After sorting, equal folded names sit side by side; "Readme.txt" and "README.TXT" both fold to
  // "readme.txt".
  std::sort(folded.begin(), folded.end());
  for (size_t i = 1; i < folded.size(); i++)
    if (folded[i].first == folded[i - 1].first)
      Fail(folded[i].second->path.string(), "",
           fmt::format("\"{}\" and \"{}\" differ only in letter case, which Windows does not tell apart",
                       folded[i - 1].second->utf8, folded[i].second->utf8),
           "rename one of them");
}

class PayloadScanner {
 public:
  explicit PayloadScanner(int oemCodePage) : codePage_(oemCodePage) {}

  void Scan(const fs::path& folder, const std::string& storedPrefix, const std::string& displayPrefix) {
    std::vector<Child> children;
    std::error_code ec;
    // Any iteration error ends the loop, and the failure is reported after it with the folder's
    // name.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& path = it->path();
      std::string utf8 = path.filename().u8string();
      CheckWindowsName(utf8, path);
      CodePageResult name = ConvertFromUtf8(utf8, codePage_);
      if (!name.ok)
        Fail(path.string(), "",
             fmt::format("the character {} of the name cannot be stored in code page {}",
                         DescribeCharacterAt(utf8, name.badOffset), codePage_),
             "rename the file, or choose a codepage that has the character");
      // A folder is a real directory or a link to one; links to folders are then rejected, while
      // links to files pass because is_regular_file follows them.
      bool isFolder = fs::is_directory(it->symlink_status()) ||
                      (fs::is_symlink(it->symlink_status()) && fs::is_directory(path));
      if (!isFolder && !fs::is_regular_file(path))
        Fail(path.string(), "", "not a regular file or folder", "remove it from the payload folder");
      if (isFolder && fs::is_symlink(it->symlink_status()))
        Fail(path.string(), "", "a link to a folder is not packed", "copy the folder into the payload instead");
      children.push_back({name.bytes, utf8, path, isFolder});
    }
    if (ec) Fail(folder.string(), "", "cannot list the folder: " + ec.message(), "check its permissions");
    // Sorting by stored bytes keeps the archive order the same across runs and file systems.
    std::sort(children.begin(), children.end(),
              [](const Child& a, const Child& b) { return a.stored < b.stored; });
    CheckNoCaseTwins(children);
    for (const Child& child : children) Add(child, storedPrefix, displayPrefix);
  }

  std::vector<PayloadEntry> Take() { return std::move(entries_); }

 private:
  void Add(const Child& child, const std::string& storedPrefix, const std::string& displayPrefix) {
    PayloadEntry entry;
    entry.info.name = storedPrefix + child.stored;
    entry.displayName = displayPrefix + child.utf8;
    entry.source = child.path;
    entry.folder = child.folder;
    FileMeta meta = ReadFileMeta(child.path);
    entry.info.dosTime = meta.dosTime;
    entry.info.attributes = meta.attributes;
    if (!child.folder) entry.size = fs::file_size(child.path);
    // Copies are taken before the entry is moved into entries_, because the recursive call needs
    // the prefixes.
    std::string stored = entry.info.name, display = entry.displayName;
    entries_.push_back(std::move(entry));
    // Stored names get "\" and display names get "/", one per folder level.
    if (child.folder) Scan(child.path, stored + "\\", display + "/");
  }

  int codePage_;
  std::vector<PayloadEntry> entries_;
};

}  // namespace

// The root itself gets no entry, so every name is relative to it.
std::vector<PayloadEntry> ScanPayload(const fs::path& root, int oemCodePage) {
  PayloadScanner scanner(oemCodePage);
  scanner.Scan(root, "", "");
  return scanner.Take();
}
