/*
 * Reads stored entry names back in the OEM page paired with the package's ANSI page, or in the
 * ANSI page itself when no pair is known. Builds the user message for names that do not read in
 * that page, and the list of names a neighbouring OEM page would show differently.
 */
#include "builder/util/entry_name_pages.h"

#include <fmt/format.h>

#include "builder/util/codepage.h"

int NamePageFor(int ansiCodePage) {
  int oem = OemCodePageFor(ansiCodePage);
  // For example, 1252 gives 850, while a page OemCodePageFor does not know is used unchanged.
  return oem ? oem : ansiCodePage;
}

std::string EntryNameAsUtf8(const std::string& stored, int ansiCodePage) {
  return ConvertToUtf8(stored, NamePageFor(ansiCodePage));
}

std::string NamesOfAnotherCodePage(const std::vector<std::string>& storedNames, int ansiCodePage) {
  const int page = NamePageFor(ansiCodePage);
  size_t unreadable = 0;
  std::string first;
  for (const std::string& name : storedNames) {
    if (ReadsInCodePage(name, page)) continue;
    // Every unreadable name is counted, but only the first is kept for the example, shown with '?'
    // for unmapped bytes.
    if (unreadable++ == 0) first = ConvertToUtf8(name, page);
  }
  if (unreadable == 0) return "";
  return fmt::format(
      "{} {} not read in code page {} (names of code page {} are stored in OEM code page {}), "
      "e.g. \"{}\": the package was made for another code page; hint: pass the package's codepage, e.g. "
      "--codepage 1252 for a western package",
      unreadable, unreadable == 1 ? "entry name does" : "entry names do", ansiCodePage, ansiCodePage, page, first);
}

std::vector<std::string> NamesThatDifferOnNeighbourPage(const std::vector<std::string>& storedNames,
                                                        int ansiCodePage) {
  std::vector<std::string> differ;
  int neighbour = NeighbourOemCodePage(ansiCodePage);
  // Only pages with a neighbour, currently just 1252, can return any names.
  if (!neighbour) return differ;
  for (const std::string& name : storedNames) {
    std::string meant = EntryNameAsUtf8(name, ansiCodePage);
    // ASCII-only names read the same in 850 and 437; only names whose other bytes map differently
    // are listed.
    if (ConvertToUtf8(name, neighbour) != meant) differ.push_back(meant);
  }
  return differ;
}
