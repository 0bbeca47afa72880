/*
 * Formats package settings in the project file's notation, so that printed values can be pasted
 * back into a project. FormatSettingValue picks a setting through the member pointer that matches
 * the field's kind; colours go through FormatColour and texts through QuoteForToml after
 * conversion to UTF-8. WhatTheStubRuns resolves a launch command and shows the installation folder
 * as <INSTALLDIR>.
 */
#include "builder/readback/settings_printer.h"

#include <fmt/format.h>

#include "builder/project/setting_values.h"
#include "builder/util/codepage.h"
#include "common/text_case.h"
#include "postinstall/run_after.h"

namespace {

std::string FormatColour(const SettingField& field, i32 value) {
  u32 v = (u32)value;
  // A negative TitleColor that is not of the 0x800000xx form prints as "auto". Otherwise the low
  // byte is red, so 0x00336699 prints as "#996633".
  if (std::string(field.name) == "TitleColor" && value < 0 && (v & 0xFFFFFF00u) != 0x80000000u)
    return "\"auto\"";
  if (v <= 0xFFFFFF)
    return fmt::format("\"#{:02X}{:02X}{:02X}\"", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
  if ((v & 0xFFFFFF00u) == 0x80000000u && SystemColourName(v & 0xFF))
    return fmt::format("\"{}\"", SystemColourName(v & 0xFF));
  return fmt::format("0x{:08X}", v);
}

}  // namespace

std::string QuoteForToml(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if ((unsigned char)c < 32) out += fmt::format("\\u{:04X}", (unsigned char)c);
        else out += c;
    }
  }
  return out + "\"";
}

std::string FormatSettingValue(const SettingField& field, const TSetupRec& s, int codePage) {
  switch (field.kind) {
    case FieldKind::Flag: return s.*(field.byte) ? "true" : "false";
    case FieldKind::Byte: return std::to_string(s.*(field.byte));
    case FieldKind::Number: return std::to_string(s.*(field.number));
    case FieldKind::Bits: return std::to_string(s.*(field.bits));
    case FieldKind::Colour: return FormatColour(field, s.*(field.number));
    case FieldKind::Text: {
      const Text& text = s.*(field.text);
      return QuoteForToml(ConvertToUtf8(std::string(text.c_str(), (size_t)text.Length()), codePage));
    }
  }
  return "";
}

// The installation folder stands in as a drive path, which the stub's macro
// expansion leaves alone.
std::string WhatTheStubRuns(const Text& expanded) {
  // A fixed drive path is given as the folder, so that a program without a drive resolves under it
  // and can then be recognised by its prefix.
  const char kStandIn[] = "Q:\\InstallDir";
  Text resolved = ResolveCommand(expanded, Text(kStandIn));
  Text quote = resolved.Length() > 0 && resolved[0] == '"' ? Text("\"") : Text();  // a path with spaces
  if (!StartsWithIgnoringCase(resolved.From(quote.Length()), kStandIn)) return resolved.c_str();
  Text rest = resolved.From(quote.Length() + (i32)sizeof kStandIn - 1);
  while (rest.Length() > 1 && rest[0] == '\\' && rest[1] == '\\') rest = rest.From(1);
  return (quote + "<INSTALLDIR>" + rest).c_str();
}
