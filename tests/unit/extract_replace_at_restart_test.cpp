// Substitute names for files in use, the WININIT.INI edit and the batch fallback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "postinstall/ini_text.h"
#include "postinstall/replace_at_restart.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplaceAtRestart, CandidateReplacesTheExtension) {
  EXPECT_EQ(ReplacementCandidate("C:\\App\\lib.dll", 1), "C:\\App\\lib.1");
  EXPECT_EQ(ReplacementCandidate("C:\\App\\lib.tar.gz", 12), "C:\\App\\lib.tar.12");
  EXPECT_EQ(ReplacementCandidate("C:\\App\\README", 2), "C:\\App\\README.2");
  EXPECT_EQ(ReplacementCandidate("C:\\my.app\\README", 1), "C:\\my.app\\README.1");
}

TEST(ReplaceAtRestart, FirstFreeCandidateIsChosen) {
  char pattern[] = "/tmp/qx-replace-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  std::string target = (dir / "lib.dll").string();
  EXPECT_EQ(FreeReplacementName(target.c_str()), (dir / "lib.1").string().c_str());
  std::ofstream(dir / "lib.1") << "x";
  std::ofstream(dir / "lib.2") << "x";
  EXPECT_EQ(FreeReplacementName(target.c_str()), (dir / "lib.3").string().c_str());
  fs::remove_all(dir);
}

TEST(ReplaceAtRestart, BatchErasesThenMoves) {
  EXPECT_EQ(ReplacementBatch("C:\\APP\\LIB.DLL", "C:\\APP\\lib.1", "lib.dll"),
            "erase \"C:\\APP\\LIB.DLL\"\r\nmove \"C:\\APP\\lib.1\" \"C:\\APP\\LIB.DLL\"\r\n");
}

// After the erase the short name no longer exists: a move onto it would leave
// the new file under a name like COMPON~1.DLL and the program without it.
TEST(ReplaceAtRestart, BatchMovesOntoTheLongName) {
  struct Case {
    const char* name;
    const char* destination;
  } cases[] = {
      {"component.dll", "\"C:\\PROGRA~1\\component.dll\""},
      {"my component.dll", "\"C:\\PROGRA~1\\my component.dll\""},
      {"a&b (1).dll", "\"C:\\PROGRA~1\\a&b (1).dll\""},
      {"100%.dll", "\"C:\\PROGRA~1\\100%%.dll\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplacementBatch("C:\\PROGRA~1\\COMPON~1.DLL", "C:\\PROGRA~1\\compon~1.1", c.name),
              Text("erase \"C:\\PROGRA~1\\COMPON~1.DLL\"\r\nmove \"C:\\PROGRA~1\\compon~1.1\" ") + c.destination +
                  "\r\n")
        << c.name;
  // Every path is one quoted word, whatever it holds: a short path with "&"
  // or "%" (8.3 names keep them) cannot start a second command.
  EXPECT_EQ(ReplacementBatch("C:\\A&CALC\\X%P%.DLL", "C:\\A&CALC\\x.1", "X%P%.DLL"),
            "erase \"C:\\A&CALC\\X%%P%%.DLL\"\r\nmove \"C:\\A&CALC\\x.1\" \"C:\\A&CALC\\X%%P%%.DLL\"\r\n");
}

TEST(IniEdit, AddsSectionAndKeepsEverythingElse) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "[Rename]\r\nC:\\A\\X.DLL=C:\\A\\x.1\r\n"},
      {"[Other]\r\nk=v\r\n", "[Other]\r\nk=v\r\n\r\n[Rename]\r\nC:\\A\\X.DLL=C:\\A\\x.1\r\n"},
      {"[Other]\r\nk=v", "[Other]\r\nk=v\r\n\r\n[Rename]\r\nC:\\A\\X.DLL=C:\\A\\x.1\r\n"},
      // An existing section gets the key behind its last entry, before the blank line.
      {"[rename]\r\nNUL=C:\\T\\old.tmp\r\n\r\n[Other]\r\nk=v\r\n",
       "[rename]\r\nNUL=C:\\T\\old.tmp\r\nC:\\A\\X.DLL=C:\\A\\x.1\r\n\r\n[Other]\r\nk=v\r\n"},
      // The same key again: its value is replaced in place (letter case ignored).
      {"[Rename]\r\nc:\\a\\x.dll=C:\\A\\x.2\r\n; note\r\n", "[Rename]\r\nC:\\A\\X.DLL=C:\\A\\x.1\r\n; note\r\n"},
      {"[Rename]", "[Rename]\r\nC:\\A\\X.DLL=C:\\A\\x.1\r\n"},
  };
  for (const Case& c : cases) {
    IniText ini(c.before);
    ini.WriteString("Rename", "C:\\A\\X.DLL", "C:\\A\\x.1");
    EXPECT_EQ(ini.Content(), c.after) << c.before;
  }
}

TEST(IniEdit, WritesTheFileBack) {
  char pattern[] = "/tmp/qx-ini-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  std::string path = (dir / "WININIT.INI").string();
  std::ofstream(path, std::ios::binary) << "[Settings]\r\nA=1\r\n";
  ASSERT_TRUE(WriteIniString(path.c_str(), "Rename", "T", "S1"));
  ASSERT_TRUE(WriteIniString(path.c_str(), "Rename", "T", "S2"));
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "[Settings]\r\nA=1\r\n\r\n[Rename]\r\nT=S2\r\n");
  fs::remove_all(dir);
}

}  // namespace
