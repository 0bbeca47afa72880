// Solid archives: an entry that is not written is still decoded, because the
// next entry refers to its bytes.
#include <gtest/gtest.h>

#include "builder/compress/compress.h"
#include "extract_fixture.h"
#include "startup/settings.h"

namespace extract_test {
namespace {

// first is packed alone; second with first as history, so its matches reach back into first.
std::vector<TestEntry> SolidPair(const std::string& first, const std::string& second) {
  CompressOptions options;
  options.maxDictExponent = 2;
  std::string both = first + second;
  const uint8_t* bytes = (const uint8_t*)both.data();
  std::vector<TestEntry> entries(2);
  entries[0].name = "first.txt";
  entries[0].data = first;
  entries[1].name = "second.txt";
  entries[1].data = second;
  std::vector<uint8_t> a = CompressLz(bytes, 0, first.size(), options);
  std::vector<uint8_t> b = CompressLz(bytes, first.size(), both.size(), options);
  entries[0].packed.assign(a.begin(), a.end());
  entries[1].packed.assign(b.begin(), b.end());
  for (TestEntry& e : entries) {
    e.method = 1;
    e.dictExponent = 2;
  }
  return entries;
}

std::string Lines(int lines, const char* word) {
  std::string s;
  for (int i = 0; i < lines; i++) s += std::string(word) + " line " + std::to_string(i * 7 % 13) + "\n";
  return s;
}

TEST_F(ExtractTest, KeptFileOfASolidArchiveStillFeedsTheNextEntry) {
  std::string first = Lines(60, "alpha beta gamma"), second = first.substr(100, 900) + "tail";
  std::vector<TestEntry> entries = SolidPair(first, second);
  ASSERT_LT(entries[1].packed.size(), second.size() / 2);  // the second entry really refers back

  WriteFile(Dest("first.txt"), "keep me");
  Settings.OverwritePolicy = 3;
  Run(ArchiveBytes(entries, true));
  EXPECT_EQ(ReadFile(Dest("first.txt")), "keep me");
  EXPECT_EQ(ReadFile(Dest("second.txt")), second);
  EXPECT_EQ(result_.FailedFiles, 0u);
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ExtractTest, RefusedNameInASolidArchiveStillFeedsTheNextEntry) {
  std::string first = Lines(50, "delta epsilon"), second = first.substr(40, 700);
  std::vector<TestEntry> entries = SolidPair(first, second);
  entries[0].name = "..\\first.txt";
  options_.KeepOnFailure = true;
  Run(ArchiveBytes(entries, true));
  EXPECT_EQ(ReadFile(Dest("second.txt")), second);
  EXPECT_EQ(result_.FailedFiles, 1u);
}

}  // namespace
}  // namespace extract_test
