/*
 * Tests TUninstallLog, an in-memory record rendered as "[Section]\r\nkey=value\r\n" with a blank
 * line closing each section. It also tests how a new installation's log absorbs the log of an
 * earlier installation of the same product. Logs built with the path "unused" are only read
 * through Contents and accessors and never saved. LogFileRoundTrip goes through the global log,
 * written by ReleaseUninstallLog and read back with Load.
 */
#include "postinstall/log_carry_over.h"
#include "postinstall_steps_fixture.h"

namespace {

// One WriteString call, listed in test tables.
struct Write {
  const char* section;
  const char* key;
  const char* value;
};

// Sections and keys match without regard to case, and sections keep the order of their first
// write. A log with no writes renders as empty text, and an empty value still writes "key=".
TEST(UninstallLogLayout, SectionsKeysAndReplacements) {
  struct Case {
    std::vector<Write> writes;
    const char* contents;
  } cases[] = {
      {{}, ""},
      {{{"Installation", "Date", "2026/12/13"}, {"Installation", "Name", "Hello"}},
       "[Installation]\r\nDate=2026/12/13\r\nName=Hello\r\n\r\n"},
      // Sections in the order first written; a later key joins its section.
      {{{"Files", "C:\\A\\x.txt", "<new>"}, {"Group", "Name", "G\\"}, {"files", "C:\\A\\y.txt", "<exists>"}},
       "[Files]\r\nC:\\A\\x.txt=<new>\r\nC:\\A\\y.txt=<exists>\r\n\r\n[Group]\r\nName=G\\\r\n\r\n"},
      // A key written again keeps its place and first spelling, with the later value.
      {{{"Files", "C:\\A\\x.txt", "<new>"}, {"Files", "C:\\A\\z.txt", "<new>"}, {"FILES", "c:\\a\\X.TXT", "<overwrite>"}},
       "[Files]\r\nC:\\A\\x.txt=<overwrite>\r\nC:\\A\\z.txt=<new>\r\n\r\n"},
      {{{"Registry", "0", "HKEY_CURRENT_USER\\S\\"}, {"Registry", "3", "HKEY_CURRENT_USER\\T\\"},
        {"Registry", "0", "HKEY_CURRENT_USER\\S\\V"}},
       "[Registry]\r\n0=HKEY_CURRENT_USER\\S\\V\r\n3=HKEY_CURRENT_USER\\T\\\r\n\r\n"},
      {{{"Installation", "Name", ""}}, "[Installation]\r\nName=\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // The path is never used here, because only the rendered text is compared.
    TUninstallLog log("unused");
    for (const Write& w : c.writes) log.WriteString(w.section, w.key, w.value);
    EXPECT_EQ(log.Contents(), c.contents);
  }
}

// Keys and values containing "=" or " = " must come back unchanged from the rendered text, entry
// by entry and in the same order.
TEST(UninstallLogLayout, ReadBackGivesTheSameEntries) {
  TUninstallLog written("unused");
  written.WriteString("Installation", "Date", "2026/12/13");
  written.WriteString("Installation", "Name", "A = B");
  written.WriteString("Files", "C:\\App\\a=b.txt", "<new>");
  written.WriteString("Group", "Name", "C:\\Programs\\G\\");
  written.WriteString("Group", "Link 1", "C:\\Programs\\G\\x=y.lnk");
  written.WriteString("Uninstall", "Key", "A = B");
  written.WriteString("Registry", "0", "HKEY_CURRENT_USER\\S\\V");

  TUninstallLog read("unused");
  read.ReadContents(written.Contents());
  ASSERT_EQ(read.Count(), written.Count());
  for (i32 i = 0; i < read.Count(); i++) {
    EXPECT_EQ(read.SectionAt(i), written.SectionAt(i));
    EXPECT_EQ(read.KeyAt(i), written.KeyAt(i));
    EXPECT_EQ(read.ValueAt(i), written.ValueAt(i));
  }
  EXPECT_EQ(read.Contents(), written.Contents());
  // Lookup ignores the case of both section and key, as it does for writes.
  EXPECT_EQ(read.ReadString("files", "c:\\app\\A=B.TXT"), "<new>");
  // A key that was never written reads as empty.
  EXPECT_EQ(read.ReadString("Group", "Link 2"), "");
}

// A line before any section, a line without "=", and a line with an empty key are dropped. Lone
// "\n" endings and a final unterminated line are accepted, and the output always uses "\r\n".
TEST(UninstallLogLayout, ReaderSkipsWhatIsNoEntry) {
  TUninstallLog log("unused");
  log.ReadContents("orphan=1\n[Group]\nno equals sign\n=empty key\nName=G\n[Files]\r\nC:\\x=<new>");
  EXPECT_EQ(log.Contents(), "[Group]\r\nName=G\r\n\r\n[Files]\r\nC:\\x=<new>\r\n\r\n");
}

// StartLog creates the global log at root\\!sfxunst.ini. ReleaseUninstallLog writes it out, Load
// restores the same text, and Load of a missing file returns false.
TEST_F(PostInstallTest, LogFileRoundTrip) {
  StartLog();
  UninstallLog->WriteString("Installation", "Name", "P");
  Text contents = UninstallLog->Contents();
  ASSERT_TRUE(ReleaseUninstallLog());
  TUninstallLog read((root_ + "\\!sfxunst.ini").c_str());
  ASSERT_TRUE(read.Load());
  EXPECT_EQ(read.Contents(), contents);
  TUninstallLog missing((root_ + "\\missing.ini").c_str());
  EXPECT_FALSE(missing.Load());
}

}  // namespace

namespace {

void Fill(TUninstallLog& log, const std::vector<Write>& writes) {
  for (const Write& w : writes) log.WriteString(w.section, w.key, w.value);
}

}  // namespace

// Version 2 over version 1 of the same product: what version 1 created stays
// <new>, what only version 1 wrote is carried over, nothing is written twice,
// and every folder still comes before what is in it.
TEST(UninstallLogCarryOver, UpgradeKeepsWhatTheEarlierInstallationCreated) {
  // In the result, the earlier log's <new> and <exists> replace this run's <overwrite>, and
  // earlier-only files keep their place after their folder. Registry "0" has the same value and is
  // not repeated, while the earlier "1" with a different value is kept as "e1". Link 2 and the
  // [Uninstall] section come over from the earlier log.
  TUninstallLog earlier("unused"), log("unused");
  Fill(earlier, {{"Installation", "Name", "Hello"},
                                 {"Files", "C:\\App", "<new>"},
                                 {"Files", "C:\\App\\a.txt", "<new>"},
                                 {"Files", "C:\\App\\mine.txt", "<exists>"},
                                 {"Files", "C:\\App\\old", "<new>"},
                                 {"Files", "C:\\App\\old\\gone.txt", "<new>"},
                                 {"Group", "Name", "G\\"},
                                 {"Group", "Link 1", "G\\One.lnk"},
                                 {"Group", "Link 2", "G\\Old.lnk"},
                                 {"Uninstall", "Key", "Hello"},
                                 {"Registry", "0", "HKEY_CURRENT_USER\\S\\V"},
                                 {"Registry", "1", "HKEY_CURRENT_USER\\S\\Old"}});
  Fill(log, {{"Installation", "Name", "hello"},
                             {"Files", "C:\\App\\a.txt", "<overwrite>"},
                             {"Files", "C:\\App\\mine.txt", "<overwrite>"},
                             {"Files", "C:\\App\\b.txt", "<new>"},
                             {"Group", "Name", "G\\"},
                             {"Group", "Link 1", "G\\One.lnk"},
                             {"Registry", "0", "HKEY_CURRENT_USER\\S\\V"},
                             {"Registry", "1", "HKEY_CURRENT_USER\\S\\New"}});
  // "hello" and "Hello" match because names are compared without regard to case.
  ASSERT_TRUE(IsSameProduct(log, earlier));
  CarryOverEarlierLog(log, earlier);
  EXPECT_EQ(log.Contents(),
            "[Installation]\r\nName=hello\r\n\r\n"
            "[Files]\r\nC:\\App=<new>\r\nC:\\App\\a.txt=<new>\r\nC:\\App\\mine.txt=<exists>\r\n"
            "C:\\App\\old=<new>\r\nC:\\App\\old\\gone.txt=<new>\r\nC:\\App\\b.txt=<new>\r\n\r\n"
            "[Group]\r\nName=G\\\r\nLink 1=G\\One.lnk\r\nLink 2=G\\Old.lnk\r\n\r\n"
            "[Registry]\r\n0=HKEY_CURRENT_USER\\S\\V\r\n1=HKEY_CURRENT_USER\\S\\New\r\ne1=HKEY_CURRENT_USER\\S\\Old\r\n\r\n"
            "[Uninstall]\r\nKey=Hello\r\n\r\n");
}

// Without identities, the names must match ignoring case, and a missing or empty name never
// matches. When both logs have an Id, only the Ids are compared. When only the new log has one,
// the earlier Name is compared against the new Id.
TEST(UninstallLogCarryOver, OnlyTheSameProductIsMerged) {
  struct Case {
    std::vector<Write> log, earlier;
    bool same;
  } cases[] = {
      {{{"Installation", "Name", "Hello"}}, {{"Installation", "Name", "HELLO"}}, true},
      {{{"Installation", "Name", "Hello"}}, {{"Installation", "Name", "Other"}}, false},
      {{{"Installation", "Name", "Hello"}}, {{"Files", "C:\\x", "<new>"}}, false},
      {{{"Installation", "Name", ""}}, {{"Installation", "Name", ""}}, false},
      // With an identity the names may differ (they carry the version).
      {{{"Installation", "Name", "Hello 2.0"}, {"Installation", "Id", "Hello"}},
       {{"Installation", "Name", "Hello 1.0"}, {"Installation", "Id", "HELLO"}}, true},
      {{{"Installation", "Name", "Hello"}, {"Installation", "Id", "A"}},
       {{"Installation", "Name", "Hello"}, {"Installation", "Id", "B"}}, false},
      // An earlier version without an identity, named as the new identity.
      {{{"Installation", "Name", "Hello 2.0"}, {"Installation", "Id", "Hello"}},
       {{"Installation", "Name", "Hello"}}, true},
      {{{"Installation", "Name", "Hello"}, {"Installation", "Id", "Other"}},
       {{"Installation", "Name", "Hello"}}, false},
  };
  for (const Case& c : cases) {
    TUninstallLog log("unused"), earlier("unused");
    Fill(log, c.log);
    Fill(earlier, c.earlier);
    EXPECT_EQ(IsSameProduct(log, earlier), c.same);
  }
}
