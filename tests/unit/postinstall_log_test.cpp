#include "postinstall_steps_fixture.h"

namespace {

struct Write {
  const char* section;
  const char* key;
  const char* value;
};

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
    TUninstallLog log("unused");
    for (const Write& w : c.writes) log.WriteString(w.section, w.key, w.value);
    EXPECT_EQ(log.Contents(), c.contents);
  }
}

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
  EXPECT_EQ(read.ReadString("files", "c:\\app\\A=B.TXT"), "<new>");
  EXPECT_EQ(read.ReadString("Group", "Link 2"), "");
}

TEST(UninstallLogLayout, ReaderSkipsWhatIsNoEntry) {
  TUninstallLog log("unused");
  log.ReadContents("orphan=1\n[Group]\nno equals sign\n=empty key\nName=G\n[Files]\r\nC:\\x=<new>");
  EXPECT_EQ(log.Contents(), "[Group]\r\nName=G\r\n\r\n[Files]\r\nC:\\x=<new>\r\n\r\n");
}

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
