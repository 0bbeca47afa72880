// The password questions of the extraction run and decryption of the entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/cipher.h"
#include "common/resource_ids.h"
#include "extract_fixture.h"
#include "startup/settings.h"

namespace extract_test {
namespace {

using ::testing::ElementsAre;

TestEntry Secret(const std::string& name, const std::string& data, const std::string& password = "open sesame") {
  TestEntry e;
  e.name = name;
  e.data = data;
  e.encrypted = true;
  e.password = password;
  return e;
}

TestEntry Plain(const std::string& name, const std::string& data) {
  TestEntry e;
  e.name = name;
  e.data = data;
  return e;
}

TEST_F(ExtractTest, RightPasswordInstallsAndIsOfferedAgainForEachEntry) {
  host_.passwordsTyped = {"open sesame"};
  host_.usePasswordAnswer = UsePasswordOnce;
  Run(ArchiveBytes({Secret("docs/READ me.txt", std::string(1000, 'r')), Plain("plain.txt", "p"),
                    Secret("b.bin", "bee")}));
  EXPECT_THAT(host_.passwordQuestions, ElementsAre("password Docs/Read Me.txt", "use Plain.txt", "use B.bin"));
  EXPECT_EQ(ReadFile(Dest("docs/READ me.txt")), std::string(1000, 'r'));
  EXPECT_EQ(ReadFile(Dest("plain.txt")), "p");  // never decrypted although a password is known
  EXPECT_EQ(ReadFile(Dest("b.bin")), "bee");
  EXPECT_EQ(result_.FailedFiles, 0u);
  EXPECT_EQ(reader_->Cipher.Password[0], 0) << "the password outlives the run";
}

TEST_F(ExtractTest, KeepPasswordAnswers) {
  struct Case {
    UsePasswordAnswer answer;
    std::vector<std::string> questions;
  } cases[] = {
      {AskForPassword, {"password A.txt", "use B.txt", "password B.txt", "use C.txt", "password C.txt"}},
      {UsePasswordForAll, {"password A.txt", "use B.txt"}},
  };
  for (const Case& c : cases) {
    host_.passwordQuestions.clear();
    host_.usePasswordAnswer = c.answer;
    host_.passwordsTyped = {"open sesame", "open sesame", "open sesame"};
    options_.PasswordMode = 0;
    Run(ArchiveBytes({Secret("a.txt", "a"), Secret("b.txt", "b"), Secret("c.txt", "c")}));
    EXPECT_EQ(host_.passwordQuestions, c.questions) << c.answer;
    EXPECT_EQ(ReadFile(Dest("c.txt")), "c");
  }
}

// A wrong password decodes into other bytes: every encrypted entry fails its
// CRC check and the run reports it, nothing worse.
TEST_F(ExtractTest, WrongPasswordFailsEveryEncryptedEntry) {
  host_.passwordsTyped = {"open sesamE"};
  host_.usePasswordAnswer = UsePasswordForAll;
  options_.KeepOnFailure = true;
  Run(ArchiveBytes({Secret("a.txt", std::string(100, 'a')), Secret("b.txt", "b"), Plain("c.txt", "c")}));
  EXPECT_EQ(result_.FailedFiles, 2u);
  EXPECT_EQ(ReadFile(Dest("c.txt")), "c");
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].caption, kStrError);
  EXPECT_EQ(host_.messages[0].text, "text 65436\nKept 1 installed file( s ).");
}

// Cancel stops the run: the progress window ends with 2, the entry is not
// written (an existing file of its name stays as it was), nor anything after
// it, and what came before is rolled back.
TEST_F(ExtractTest, CancelledPasswordStopsTheRunAtTheEntry) {
  WriteFile(Dest("a.txt"), "precious");
  Settings.OverwritePolicy = 4;
  Run(ArchiveBytes({Plain("first.txt", "1"), Secret("a.txt", "a"), Plain("after.txt", "z")}));
  EXPECT_EQ(host_.endedWith, 2);
  EXPECT_TRUE(result_.Stopped);
  EXPECT_FALSE(fs::exists(Dest("first.txt")));
  EXPECT_TRUE(result_.RolledBack);
  EXPECT_EQ(ReadFile(Dest("a.txt")), "precious");
  EXPECT_FALSE(fs::exists(Dest("after.txt")));
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ExtractTest, LongerPasswordIsCutToTwentyFourCharacters) {
  std::string exact(24, 'k');
  host_.passwordsTyped = {exact};
  host_.usePasswordAnswer = UsePasswordForAll;
  options_.KeepOnFailure = true;
  Run(ArchiveBytes({Secret("a.txt", "a", exact), Secret("b.txt", "b", exact + "x")}));
  EXPECT_EQ(ReadFile(Dest("a.txt")), "a");
  EXPECT_EQ(result_.FailedFiles, 1u);  // the 25th character is not part of the password
}

}  // namespace
}  // namespace extract_test
