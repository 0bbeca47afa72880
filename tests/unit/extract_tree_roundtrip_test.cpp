// A payload folder packed by the builder's own archive writer and installed
// by the engine behind `quorvix extract` comes back identical: the same
// folders (empty ones too), the same bytes and the same modification times
// to the two seconds the archive keeps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "builder/archive/archive_writer.h"
#include "builder/archive/payload.h"
#include "builder/commands/extract_command.h"
#include "builder/package/package_writer.h"
#include "builder/readback/package_reader.h"
#include "builder/readback/archive_check.h"
#include "builder_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Variant {
  const char* label;
  int method;
  int level;
  bool solid;
  bool narrowHeaders;
  int dictExponent;
  const char* password = nullptr;  // set: every file entry is encrypted
};

// Text-like bytes that compress, with repeats far apart so that the larger
// files reach beyond the small dictionaries of the fast levels.
std::string Compressible(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  static const char* const kWords[] = {"alpha ", "beta ", "gamma\r\n", "delta ", "epsilon ", "zeta\t"};
  std::string out;
  while (out.size() < size) out += kWords[random() % 6];
  out.resize(size);
  // A copy of the start at the end: a match at a distance of the whole file.
  size_t tail = std::min<size_t>(4096, size / 4);
  out.replace(size - tail, tail, out.substr(0, tail));
  return out;
}

std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out) c = (char)random();
  return out;
}

class TreeRoundTrip : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    payload_ = folder_ / "payload";
    fs::create_directories(payload_ / "empty folder");
    fs::create_directories(payload_ / "deep/er/est");
    Add("empty.txt", "");
    Add("small.txt", "hello, world\n");
    Add("read me first.txt", "names with spaces survive\r\n");
    Add("deep/er/est/over 16k.bin", Compressible(16 * 1024 + 123, 1));
    Add("deep/noise.bin", Noise(40000, 2));
    // Larger than the level-1 dictionary (256 KB) and the small one below.
    Add("deep/er/big file.log", Compressible(300 * 1024 + 7, 3));
    Add("deep/er/twin.log", Compressible(300 * 1024 + 7, 3));
    Add("one byte", "x");
  }

  void Add(const std::string& name, const std::string& content) {
    fs::path path = folder_.Write("payload/" + name, content);
    // Odd seconds too: the archive keeps even ones.
    struct tm when = {};
    when.tm_year = 2024 - 1900;
    when.tm_mon = (int)(files_.size() % 12);
    when.tm_mday = 3 + (int)files_.size();
    when.tm_hour = 7 + (int)files_.size();
    when.tm_min = 41;
    when.tm_sec = 11 + 2 * (int)files_.size();
    when.tm_isdst = -1;
    struct timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    files_[name] = content;
  }

  fs::path Pack(const Variant& v) {
    fs::path archive = folder_ / "payload.qx";
    std::ofstream out(archive, std::ios::binary);
    ArchiveOptions options;
    options.method = v.method;
    options.level = v.level;
    options.solid = v.solid;
    options.narrowHeaders = v.narrowHeaders;
    options.dictExponent = v.dictExponent;
    std::unique_ptr<EntryCipher> cipher;
    if (v.password) cipher.reset(new EntryCipher(v.password));
    options.cipher = cipher.get();
    ArchiveWriter writer(out, options);
    for (const PayloadEntry& e : ScanPayload(payload_, 437)) {
      if (e.folder)
        writer.AddFolder(e.info);
      else
        writer.AddFile(e.info, e.source);
    }
    return archive;
  }

  static time_t ModifiedSeconds(const fs::path& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return st.st_mtime;
  }

  // Every path below the folder, relative, with "/" for folders' ends.
  static std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      std::string name = fs::relative(item.path(), root).generic_string();
      names.push_back(item.is_directory() ? name + "/" : name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  fs::path payload_;
  std::map<std::string, std::string> files_;
};

TEST_P(TreeRoundTrip, InstalledTreeEqualsThePayload) {
  fs::path archive = Pack(GetParam());
  if (GetParam().method == 1)  // else the packed paths would go untested
    EXPECT_LT(fs::file_size(archive), 400u * 1024) << "the entries were stored, not packed";
  ExtractArguments args;
  args.package = archive.string();
  args.output = (folder_ / "out").string();
  args.overwrite = "always";
  if (GetParam().password) args.passwordFile = folder_.Write("password.txt", std::string(GetParam().password) + "\n").string();
  ASSERT_EQ(RunExtract(args), 0);

  fs::path out = folder_ / "out";
  EXPECT_EQ(Tree(out), Tree(payload_));
  for (const auto& [name, content] : files_) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadWhole(out / name) == content) << "content differs, size " << fs::file_size(out / name);
    time_t original = ModifiedSeconds(payload_ / name);
    EXPECT_EQ(ModifiedSeconds(out / name), original - original % 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Archives, TreeRoundTrip,
    ::testing::Values(Variant{"stored", 0, 6, false, false, 12}, Variant{"stored32", 0, 6, false, true, 12},
                      Variant{"level1", 1, 1, false, false, 12}, Variant{"level6", 1, 6, false, false, 12},
                      Variant{"level9", 1, 9, false, false, 12}, Variant{"solid1", 1, 1, true, false, 12},
                      Variant{"solid6", 1, 6, true, false, 12}, Variant{"solid9", 1, 9, true, false, 12},
                      Variant{"solid6narrow", 1, 6, true, true, 12},
                      Variant{"level9narrow", 1, 9, false, true, 12},
                      Variant{"solidSmallDict", 1, 6, true, false, 2},
                      Variant{"solid3SmallDict", 1, 3, true, false, 2},
                      Variant{"solid9SmallDict", 1, 9, true, false, 3},
                      Variant{"solidModes6", 2, 6, true, false, 12},
                      Variant{"storedEncrypted", 0, 6, false, false, 12, "pass word"},
                      Variant{"level6Encrypted", 1, 6, false, false, 12, "pass word"},
                      Variant{"solid6Encrypted", 1, 6, true, false, 12, "24-characters-long-words"}),
    [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.label); });

}  // namespace

namespace {

// quorvix test on an encrypted package: the right password passes, a wrong
// one is named as such, and without one every file asks for it.
TEST(EncryptedCheck, PasswordRightWrongOrMissing) {
  TempFolder folder;
  fs::path archive = folder / "payload.qx";
  {
    std::ofstream out(archive, std::ios::binary);
    ArchiveOptions options;
    options.method = 1;
    EntryCipher cipher("right");
    options.cipher = &cipher;
    ArchiveWriter writer(out, options);
    EntryInfo info;
    for (const char* name : {"a.txt", "b.bin", "c.txt"}) {
      info.name = name;
      writer.AddBytes(info, std::vector<u8>(3000 + name[0], (u8)name[0]));
    }
    // An empty file passes its check under any password: it proves nothing.
    info.name = "empty.txt";
    writer.AddBytes(info, std::vector<u8>());
  }
  ArchiveCheck right = CheckArchive(archive, "right");
  EXPECT_EQ(right.Faults(), 0u);
  EXPECT_FALSE(right.WrongPassword());

  ArchiveCheck wrong = CheckArchive(archive, "wrong");
  EXPECT_EQ(wrong.entries.size(), 4u);
  EXPECT_EQ(wrong.Faults(), 3u);
  EXPECT_TRUE(wrong.WrongPassword());

  ArchiveCheck none = CheckArchive(archive);
  ASSERT_EQ(none.entries.size(), 4u);
  EXPECT_NE(none.entries[2].problem.find("--password-file"), std::string::npos);
  EXPECT_FALSE(none.WrongPassword());
}

// quorvix test decodes the picture archive as the stub does: damage there is a fault.
TEST(PictureCheck, DamageInThePictureArchiveIsAFault) {
  TempFolder dir;
  dir.Write("stub.exe", std::string(4096, 'M'));
  dir.Write("payload/a.txt", "a");
  std::string picture = "BM";
  for (int i = 0; i < 4000; i++) picture += (char)(i * 7 % 251);
  Project project;
  SetDefaultSettings(project.settings);
  project.projectFile = dir / "project.toml";
  project.filesDir = dir / "payload";
  project.stub = dir / "stub.exe";
  project.output = dir / "setup.exe";
  project.backgroundPicture = dir.Write("pic.bmp", picture);
  WritePackage(project, PackageOptions());
  ASSERT_EQ(CheckArchive(project.output).Faults(), 0u);
  ASSERT_EQ(CheckArchive(project.output).entries.size(), 2u);

  i32 pictures = ReadPackageSettings(project.output).archiveStart;  // just behind them
  std::string bytes = ReadWhole(project.output);
  bytes[(size_t)pictures - 200] ^= 0x10;
  dir.Write("setup.exe", bytes);
  EXPECT_GT(CheckArchive(project.output).Faults(), 0u);
}

}  // namespace
