// The pure decisions of the extraction: safe names, the overwrite policy and
// the progress arithmetic.
#include <gtest/gtest.h>

#include "common/message_format.h"
#include "extract/entry_names.h"
#include "extract/overwrite_policy.h"
#include "extract/progress.h"

namespace {

TEST(ExtractNames, RefusesNamesThatLeaveTheirFolder) {
  const char* refused[] = {
      "..\\x.dll", "a\\..\\..\\x", "../x", "a/../../x", "..", "...\\x", "a\\.. \\x",
      "\\x", "/etc/passwd", "\\\\server\\share\\x", "C:x", "x.txt:stream", "a\\b:c",
      "CON", "con.txt", "a\\NUL", "aux.dll", "Prn", "COM1", "com9.log", "LPT1", "lpt5.txt\\y", "NUL .txt",
      "CONIN$", "conout$.txt", "CLOCK$", "a\\clock$.x", "COM0", "LPT0.txt", "COM\xB9", "lpt\xB2.log",
      "trail.", "sub.\\x", "x..", "name ", "a \\b",
  };
  for (const char* name : refused) EXPECT_FALSE(IsSafeEntryName(name)) << name;
  const char* allowed[] = {"x.dll", "app\\x.dll", "a/b/c.txt", ".\\x", "..x", "CONFIG.SYS", "COM10",
                           "LPT", "console.exe", "auxiliary\\nul1", ".hidden", "a b\\c d.txt", "CONIN", "clock.txt"};
  for (const char* name : allowed) EXPECT_TRUE(IsSafeEntryName(name)) << name;
}

TEST(ExtractNames, DriveAndFolderReduction) {
  EXPECT_EQ(NameWithoutDrive("C:\\app\\x.dll"), "app\\x.dll");
  EXPECT_EQ(NameWithoutDrive("C:x"), "C:x");  // too short: refused later for its ":"
  EXPECT_EQ(NameWithoutDrive("ab:cd"), "ab:cd");
  // Only the drive and its separator go, never a character of the name itself.
  EXPECT_EQ(NameWithoutDrive("x:stream"), "stream");
  EXPECT_EQ(NameWithoutDrive("C:/app/x.dll"), "app/x.dll");
  EXPECT_EQ(NameWithoutDrive("1:abc"), "1:abc");  // no drive letter: refused later for its ":"
  EXPECT_EQ(NameWithoutFolders("a\\b\\c.txt"), "c.txt");
  EXPECT_EQ(NameWithoutFolders("C:x.txt"), "x.txt");
  EXPECT_EQ(NameWithoutFolders("a/b.txt"), "a/b.txt");  // only "\" and ":" cut
}

// Every row of the policy table, for OverwriteMode 0, 1 and 2 and both date orders.
TEST(ExtractPolicy, DecisionTable) {
  struct Row {
    u8 policy;
    ExistingFileAction newerNormal, olderNormal, newerMode1, olderMode1;
  } rows[] = {
      {0, ReplaceExisting, KeepExisting, ReplaceExisting, KeepExisting},
      {1, AskAboutExisting, AskAboutExisting, KeepExisting, KeepExisting},
      {2, ReplaceExisting, AskAboutExisting, KeepExisting, KeepExisting},
      {3, KeepExisting, KeepExisting, KeepExisting, KeepExisting},
      {4, ReplaceExisting, ReplaceExisting, ReplaceExisting, ReplaceExisting},
      {9, ReplaceExisting, ReplaceExisting, ReplaceExisting, ReplaceExisting},
  };
  for (const Row& r : rows) {
    for (u8 mode : {0, 2}) {
      EXPECT_EQ(OverwriteDecision(r.policy, mode, true), r.newerNormal) << int(r.policy) << " mode " << int(mode);
      EXPECT_EQ(OverwriteDecision(r.policy, mode, false), r.olderNormal) << int(r.policy) << " mode " << int(mode);
    }
    EXPECT_EQ(OverwriteDecision(r.policy, 1, true), r.newerMode1) << int(r.policy);
    EXPECT_EQ(OverwriteDecision(r.policy, 1, false), r.olderMode1) << int(r.policy);
  }
}

TEST(ExtractPolicy, DatesCompareAsSignedNumbersAndEqualCountsAsNewer) {
  EXPECT_TRUE(ArchiveCopyIsNewer(0x5A000000, 0x5A000000));
  EXPECT_TRUE(ArchiveCopyIsNewer(0x5A000001, 0x5A000000));
  EXPECT_FALSE(ArchiveCopyIsNewer(0x59000000, 0x5A000000));
  // Years from 2044 on have the top bit set and count as older than everything.
  EXPECT_FALSE(ArchiveCopyIsNewer(0x80210000, 0x5A000000));
}

// What each answer leaves in the mode, the policy and the replace flag
// (starting from mode 2, policy 1, flag 0; Yes with mode 0 leaves the flag).
TEST(ExtractPolicy, EachAnswerSetsModePolicyAndReplaceFlag) {
  struct Case {
    FileExistsAnswer answer;
    u8 modeBefore;
    u8 mode, policy, replace;
  } cases[] = {
      {ReplaceThisFile, 2, 2, 1, 1}, {ReplaceThisFile, 0, 0, 1, 0}, {KeepThisFile, 2, 2, 1, 0},
      {ReplaceAllFiles, 2, 0, 4, 1}, {KeepAllFiles, 2, 1, 3, 0},    {ReplaceOlderFiles, 2, 0, 0, 1},
  };
  for (const Case& c : cases) {
    TOverwriteState state = {1, c.modeBefore, 0};
    ApplyFileExistsAnswer(c.answer, state);
    EXPECT_EQ(state.Mode, c.mode) << c.answer;
    EXPECT_EQ(state.Policy, c.policy) << c.answer;
    EXPECT_EQ(state.ReplaceFileFlag, c.replace) << c.answer;
  }
}

TEST(ExtractPolicy, AfterTheQuestionPolicyZeroDecidesByDate) {
  TOverwriteState state = {0, 2, 1};
  EXPECT_FALSE(ReplaceAfterQuestion(state, false));
  EXPECT_EQ(state.ReplaceFileFlag, 0);
  EXPECT_TRUE(ReplaceAfterQuestion(state, true));
  state = {1, 2, 0};
  EXPECT_FALSE(ReplaceAfterQuestion(state, true));  // other policies follow the answer
  state = {4, 2, 1};
  EXPECT_TRUE(ReplaceAfterQuestion(state, false));
}

TEST(ExtractProgress, PercentRoundsHalvesToEven) {
  struct Case {
    u64 done, total;
    i32 percent;
  } cases[] = {
      {0, 0, 0}, {5, 0, 0}, {0, 10, 0}, {1, 2, 50}, {1, 8, 12}, {3, 8, 38}, {1, 3, 33}, {2, 3, 67},
      {10, 10, 100}, {25, 10, 250},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

// Beyond 31 bits both counts are taken in 64 KB units, so the low 16 bits of
// the done count do not move the bar.
TEST(ExtractProgress, LargeTotalsUseCountsShiftedBy16Bits) {
  const u64 total = 0x80000000ull;  // 2^31: 32768 units
  EXPECT_EQ(ProgressPercent(4096ull << 16, total), 12);  // 12.5
  EXPECT_EQ(ProgressPercent((4096ull << 16) + 0xFFFF, total), 12);
  EXPECT_EQ(ProgressPercent(12288ull << 16, total), 38);  // 37.5
  const u64 fiveGb = 5000000000ull;                      // 76293 units
  EXPECT_EQ(ProgressPercent(fiveGb / 2, fiveGb), 50);
  EXPECT_EQ(ProgressPercent(fiveGb, fiveGb), 100);
  EXPECT_EQ(ProgressPercent(0xFFFF, fiveGb), 0);
  EXPECT_EQ(ProgressPercent(1000000000ull, fiveGb), 20);
  // A done count beyond 31 bits with a small total goes the same way.
  EXPECT_EQ(ProgressPercent(0x80000000ull, 0x40000000ull), 200);
}

TEST(ExtractMessages, FormatFillsOnlyKnownPlaces) {
  EXPECT_EQ(FormatNumberText("%dKB\nmodified %s", 12, "today"), "12KB\nmodified today");
  EXPECT_EQ(FormatText("file %s, %s, %d %x", "a"), "file a, %s, %d %x");
  EXPECT_EQ(FormatNumber("Error: %d", 65535), "Error: 65535");
  EXPECT_EQ(FormatNumber("100%% %d", -3), "100% -3");
}

}  // namespace
