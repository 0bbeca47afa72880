// The RegistryEntries setting: one registry key or value per line.
//
//   ROOT\key\path                 opens or creates the key
//   ROOT\key\path\name=data       also writes the value ("name" empty: the
//                                 key's default value)
//
// ROOT is a full root key name (HKEY_LOCAL_MACHINE, ...); anything else means
// HKEY_CURRENT_USER. The first "=" ends the value name, so data may hold "="
// and "\". Data loses one double quote at each end; "$I" followed by digits
// is a 32-bit number, anything else a string with macros.
#pragma once
#include "common/text.h"
#include "common/types.h"
#include "platform/system_lookups.h"

class PostInstallHost;

// Name, "=" and data together keep at most this many characters.
const i32 kRegistryValueTextLimit = 255;

struct TRegistryLine {
  Text RootName;  // as written
  RegistryRoot Root;
  Text KeyPath;   // from the first "\" on, so "\Software\Vendor" (empty: the root)
  bool HasValue;
  Text ValueName;
  bool IsNumber;
  u32 Number;
  Text Data;      // a string value before its macros are expanded
};

// False for a line the installer skips: one without "\", or one whose
// first "=" comes before any "\" (no key to put a value in). The line is
// taken with its spaces at both ends removed.
bool ParseRegistryLine(const Text& line, TRegistryLine& parsed);

// What the uninstall log records for the line: the root name as written and
// the key path, ending in "\"; with the value name behind once it is written.
Text RegistryLogText(const TRegistryLine& line);

// Writes every line of the entries, each key and value logged in the
// uninstall log's "Registry" section under the line's index (from 0, counting
// empty and skipped lines too). A line that fails is skipped and the rest
// still written; false when any key or value could not be written.
bool ApplyRegistryEntries(PostInstallHost& host, const Text& entries, const Text& installDir);
// The keys the entries write into (RegistryLogText of each line, "ROOT\key\"),
// each once, one per line (CR LF between them); empty when there are none.
Text WrittenRegistryKeys(const Text& entries);
