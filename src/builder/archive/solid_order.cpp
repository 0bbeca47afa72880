#include "builder/archive/solid_order.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return text;
}

struct SortKey {
  std::string extension, fileName;
  u64 size;
  std::string path;  // two files of one name and size still sort one way

  bool operator<(const SortKey& other) const {
    return std::tie(extension, fileName, size, path) <
           std::tie(other.extension, other.fileName, other.size, other.path);
  }
};

SortKey KeyOf(const PayloadEntry& e) {
  // The UTF-8 name: in the OEM code page the second byte of a character may be a backslash.
  const std::string& name = e.displayName;
  size_t slash = name.rfind('/');
  std::string fileName = LowerAscii(slash == std::string::npos ? name : name.substr(slash + 1));
  size_t dot = fileName.rfind('.');
  std::string extension = dot == std::string::npos || dot == 0 ? std::string() : fileName.substr(dot + 1);
  return {extension, fileName, e.size, name};
}

}  // namespace

void OrderForSolidPacking(std::vector<PayloadEntry>& entries) {
  auto firstFile = std::stable_partition(entries.begin(), entries.end(), [](const PayloadEntry& e) { return e.folder; });
  std::vector<std::pair<SortKey, PayloadEntry>> files;
  for (auto it = firstFile; it != entries.end(); ++it) files.push_back({KeyOf(*it), std::move(*it)});
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  auto out = firstFile;
  for (auto& f : files) *out++ = std::move(f.second);
}
