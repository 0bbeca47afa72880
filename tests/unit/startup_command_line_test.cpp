/*
 * Tests for splitting a command line into parameters and for finding switches among them. Split
 * runs SplitCommandLine, copies Params[0] through Params[Count] and calls FreeCommandLine, and
 * every other test pairs its split with a free the same way. FindSwitch and FindSwitchValue read
 * the split result and skip parameter 0, the program path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/command_line.h"

namespace {

std::vector<std::string> Split(const char* line) {
  TCommandLine cmd;
  EXPECT_TRUE(SplitCommandLine(line, cmd));
  // Count leaves out the program path, so Count + 1 entries are copied.
  std::vector<std::string> out(cmd.Params, cmd.Params + cmd.Count + 1);
  FreeCommandLine(cmd);
  return out;
}

// Leading blanks give an empty program path; backslashes are halved only when a quote follows
// them; a doubled quote inside quotes yields one quote; an unclosed quote runs to the end of the
// line.
TEST(SplitCommandLine, FollowsTheWindowsRules) {
  struct Case {
    const char* line;
    std::vector<std::string> params;
  } cases[] = {
      {"", {""}},
      {"setup.exe", {"setup.exe"}},
      {"setup.exe /auto", {"setup.exe", "/auto"}},
      {"  setup.exe \t a   b  ", {"", "setup.exe", "a", "b"}},
      {"\"C:\\Program Files\\setup.exe\" AUTO", {"C:\\Program Files\\setup.exe", "AUTO"}},
      // The program path knows no escapes: a backslash before its closing quote stays.
      {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p \"\"", {"p", ""}},
      {"p a\\\\b", {"p", "a\\\\b"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"p \"a\"\"b\"", {"p", "a\"b"}},
      {"p \"unterminated arg", {"p", "unterminated arg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.params) << c.line;
}

TEST(SplitCommandLine, ManyShortParametersFit) {
  std::string line = "p";
  // Builds 1001 parameters to check that a long list splits whole.
  for (int i = 0; i < 1000; i++) line += " x";
  std::vector<std::string> params = Split(line.c_str());
  ASSERT_EQ(params.size(), 1001u);
  EXPECT_EQ(params.back(), "x");
}

TEST(FindSwitch, MatchesTheWholeParameterOrItAfterOneCharacter) {
  struct Case {
    const char* line;
    bool found;
  } cases[] = {
      {"setup.exe AUTO", true},       {"setup.exe /auto", true},
      {"setup.exe -Auto", true},      {"setup.exe XAUTO", true},
      {"setup.exe foo /AuTo bar", true},
      {"setup.exe AUTOX", false},     {"setup.exe /AUTO/", false},
      {"setup.exe //AUTO", false},    {"setup.exe UTO", false},
      {"setup.exe", false},           {"setup.exe \"\" A", false},
      // Parameter 0 is the program path and never counts.
      {"AUTO", false},                {"/auto x", false},
  };
  for (const Case& c : cases) {
    TCommandLine cmd;
    ASSERT_TRUE(SplitCommandLine(c.line, cmd));
    // A match needs the whole parameter to equal the name ignoring case, or the parameter after
    // its first character to do so; XAUTO matches, while //AUTO, AUTOX and an empty parameter do
    // not.
    EXPECT_EQ(FindSwitch("AUTO", cmd), c.found) << c.line;
    FreeCommandLine(cmd);
  }
}

TEST(FindSwitch, ComparesAtMost255CharactersAfterTheFirst) {
  std::string name(255, 'n');
  std::string line = "p x" + name + "tail";
  TCommandLine cmd;
  ASSERT_TRUE(SplitCommandLine(line.c_str(), cmd));
  // The parameter is x, then 255 n's, then tail; it matches after skipping x although tail
  // follows, so the comparison stops after 255 characters.
  EXPECT_TRUE(FindSwitch(name.c_str(), cmd));
  FreeCommandLine(cmd);
}

TEST(FindSwitchValue, NameIsFoundLikeASwitch) {
  struct Case {
    const char* line;
    const char* value;  // null: not found
  } cases[] = {
      {"setup.exe LOG=C:\\x.log", "C:\\x.log"},
      {"setup.exe /quiet \"/log=C:\\my logs\\x.log\"", "C:\\my logs\\x.log"},
      {"setup.exe -Log=", ""},
      {"setup.exe LOGX=a", nullptr},
      {"setup.exe LOG", nullptr},
      {"setup.exe //LOG=a", nullptr},
      {"LOG=a", nullptr},  // the program path never counts
  };
  for (const Case& c : cases) {
    TCommandLine cmd;
    ASSERT_TRUE(SplitCommandLine(c.line, cmd));
    // The value is the text after the name and '='; an empty value is a non-null empty string, and
    // a name without '=' finds nothing.
    const char* value = FindSwitchValue("LOG", cmd);
    if (c.value)
      EXPECT_STREQ(value, c.value) << c.line;
    else
      EXPECT_EQ(value, nullptr) << c.line;
    FreeCommandLine(cmd);
  }
}

}  // namespace
