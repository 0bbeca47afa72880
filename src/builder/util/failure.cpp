/*
 * Joins location, field, message and hint into one error line, and throws it as BuildFailure.
 */
#include "builder/util/failure.h"

std::string ErrorText(const std::string& where, const std::string& field, const std::string& what,
                      const std::string& hint) {
  // For example, ("a.ini:3:1", "icon", "not found", "") gives "a.ini:3:1: icon: not found".
  std::string text = where.empty() ? std::string() : where + ": ";
  if (!field.empty()) text += field + ": ";
  text += what;
  if (!hint.empty()) text += "; hint: " + hint;
  return text;
}

void Fail(const std::string& where, const std::string& field, const std::string& what,
          const std::string& hint) {
  throw BuildFailure(ErrorText(where, field, what, hint));
}
