/*
 * Typed reads of parsed TOML nodes in which every mismatch becomes a failure naming the file,
 * position and key. Integer, String, Boolean and Table test the node with the toml++ as_*
 * accessors and call WrongType when the test fails. WrongType is [[noreturn]], so each dereference
 * after such a test runs only on a match. RejectControlCharacters and InCodePage check text that
 * String has already read.
 */
#include "builder/project/toml_reader.h"

#include <cstring>

#include <fmt/format.h>

#include "builder/util/codepage.h"
#include "builder/util/failure.h"

namespace {

// Gives a phrase that fits into "value is ...". Every type not listed, including the date, time
// and date-time kinds, falls to the default.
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

// "U+000A (a line break)" for a control character, for messages.
std::string DescribeControlCharacter(char c) {
  const char* name = c == '\n' || c == '\r' ? " (a line break)" : c == '\t' ? " (a tab)" : "";
  // The byte goes through unsigned char first, so DEL (0x7F) prints as U+007F with no name added.
  return fmt::format("U+{:04X}{}", (unsigned)(unsigned char)c, name);
}

}  // namespace

const char kSingleQuotesHint[] =
    "in double quotes a backslash starts an escape (\"C:\\new\" holds a line break): write Windows paths in "
    "single quotes, 'C:\\new app', or double each backslash";

std::string TomlReader::Where(const toml::node& node) const {
  const auto& at = node.source().begin;
  return fmt::format("{}:{}:{}", file_.string(), at.line, at.column);
}

void TomlReader::WrongType(const toml::node& node, const std::string& key, const char* expected,
                           const std::string& hint) const {
  Fail(Where(node), key, fmt::format("value is {}, expected {}", TypeName(node), expected), hint);
}

i64 TomlReader::Integer(const toml::node& node, const std::string& key, i64 min, i64 max,
                        const std::string& hint) const {
  const auto* value = node.as_integer();
  if (!value) WrongType(node, key, "an integer", hint);
  i64 v = value->get();
  // Both bounds are inclusive. With min 1 and max 9, a 0 fails and so does a 10, which reads
  // "value 10 is out of range 1..9".
  if (v < min || v > max) Fail(Where(node), key, fmt::format("value {} is out of range {}..{}", v, min, max), hint);
  return v;
}

std::string TomlReader::String(const toml::node& node, const std::string& key, const std::string& hint) const {
  const auto* value = node.as_string();
  if (!value) WrongType(node, key, "a string", hint);
  return value->get();
}

bool TomlReader::Boolean(const toml::node& node, const std::string& key, const std::string& hint) const {
  const auto* value = node.as_boolean();
  if (!value) WrongType(node, key, "a boolean (true or false)", hint);
  return value->get();
}

const toml::table& TomlReader::Table(const toml::node& node, const std::string& key, const std::string& hint) const {
  const auto* table = node.as_table();
  if (!table) WrongType(node, key, "a table", hint);
  return *table;
}

std::string TomlReader::InCodePage(const std::string& utf8, int codePage, const toml::node& node,
                                   const std::string& key) const {
  CodePageResult converted = ConvertFromUtf8(utf8, codePage);
  if (!converted.ok)
    Fail(Where(node), key,
         fmt::format("the character {} cannot be written in code page {}",
                     DescribeCharacterAt(utf8, converted.badOffset), codePage),
         "use characters of the package's code page, or change codepage");
  return converted.bytes;
}

void TomlReader::RejectControlCharacters(const std::string& utf8, const toml::node& node, const std::string& key,
                                         const char* allowed) const {
  for (char c : utf8) {
    // Bytes 32 to 126 pass, and so does every byte from 128 up, so multi-byte UTF-8 characters are
    // never flagged; only bytes below 32 and DEL go on to the next test.
    if ((unsigned char)c >= 32 && c != 127) continue;
    // A zero byte is excluded before strchr, because strchr matches the terminator for 0 and would
    // let it pass. With allowed "\r\n", a line break passes but a tab fails at the first one
    // found.
    if (c != 0 && std::strchr(allowed, c)) continue;
    Fail(Where(node), key, fmt::format("the text holds the control character {}", DescribeControlCharacter(c)),
         kSingleQuotesHint);
  }
}
