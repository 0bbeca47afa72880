/*
 * Builds packages from a small payload folder and a fake stub, then reads them back to check the
 * result. Each test sets up a PackageFixture, optionally changes the project or PackageOptions,
 * and calls WritePackage. It then reads the output with ReadPackageSettings (which gives
 * archiveStart), WalkArchive (headers in order) or CheckArchive (decoding every entry). The output
 * must be written before it is read, and the corruption and truncation tests rewrite out.exe
 * between reads. Further tests cover stub checks, name rules, DOS time packing, file metadata and
 * the listing command.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <sys/stat.h>
#include <utime.h>

#include "archive/archive_end.h"
#include "builder/archive/block_headers.h"
#include "builder/archive/crc_helpers.h"
#include "builder/archive/file_meta.h"
#include "builder/commands/commands.h"
#include "builder/package/package_writer.h"
#include "builder/readback/archive_check.h"
#include "builder/readback/package_reader.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"
#include "startup/settings.h"

namespace {

using ::testing::HasSubstr;

// A payload with a nested folder, an empty folder, an empty file and a name
// outside ASCII; the project around it uses a small fake stub.
struct PackageFixture {
  // Each test gets a fresh folder. The payload holds four files (b.txt, inner.bin, the non-ASCII
  // name, empty.txt) and two folders (A, Z-empty), which are the counts WritePackage reports.
  TempFolder dir;
  Project project;
  PackageFixture() {
    // The 4096-byte stub is why the data block is expected at offset 4096.
    dir.Write("stub.exe", std::string(4096, 'M'));
    dir.Write("payload/b.txt", "abc");
    dir.Write("payload/A/inner.bin", std::string(70000, '\x5A'));
    dir.Write("payload/A/\xE4\xB8\xAD.txt", "zh");  // 中.txt
    dir.Write("payload/empty.txt", "");
    std::filesystem::create_directories(dir / "payload/Z-empty");
    project.projectFile = dir / "project.toml";
    project.filesDir = dir / "payload";
    project.stub = dir / "stub.exe";
    project.output = dir / "out.exe";
    SetDefaultSettings(project.settings);
  }
};

// Runs the same package with 32-bit and 64-bit size fields in the file headers. The stub's walk
// must read both the same way.
TEST(BuilderArchive, BothHeaderLayoutsWalkWithTheStubReader) {
  for (bool narrow : {false, true}) {
    SCOPED_TRACE(narrow ? "32-bit headers" : "64-bit headers");
    PackageFixture f;
    f.project.method = 0;  // stored, so packed sizes equal the file sizes
    PackageOptions options;
    options.narrowHeaders = narrow;
    PackageSummary summary = WritePackage(f.project, options);
    EXPECT_EQ(summary.files, 4u);
    EXPECT_EQ(summary.folders, 2u);

    PackageLayout layout = ReadPackageSettings(f.project.output);
    EXPECT_EQ(layout.blockOffset, 4096);
    EXPECT_EQ((u64)layout.archiveStart, summary.archiveStart);
    ArchiveWalk walk = WalkArchive(f.project.output, layout.archiveStart);
    EXPECT_EQ(walk.fault, "");
    EXPECT_EQ(walk.mainHeaderPos, layout.archiveStart);
    // Flags of 0 mean neither solid nor multi-volume.
    EXPECT_EQ(walk.mainFlags, 0);

    // Folders first, then their contents; siblings in byte order of the stored name.
    struct Expected {
      const char* name;
      u64 size;
      bool folder;
    } expected[] = {
        {"A", 0, true},        {"A\\inner.bin", 70000, false}, {"A\\\xD6\xD0.txt", 2, false},
        {"Z-empty", 0, true},  {"b.txt", 3, false},            {"empty.txt", 0, false},
    };
    // The six entries are the two folders and four files. The non-ASCII name is stored in a code
    // page, not in UTF-8.
    ASSERT_EQ(walk.entries.size(), 6u);
    for (size_t i = 0; i < 6; i++) {
      const ListedEntry& e = walk.entries[i];
      EXPECT_EQ(e.name, expected[i].name);
      EXPECT_EQ(e.size, expected[i].size) << e.name;
      EXPECT_EQ(e.packedSize, expected[i].size) << e.name;
      EXPECT_EQ(e.IsFolder(), expected[i].folder) << e.name;
      EXPECT_EQ(e.method, 0) << e.name;
      EXPECT_EQ(e.flags & 0x0005, 0x0005) << "AddSize and, once widened, WideSizes";
    }
    EXPECT_EQ(walk.entries[4].crc, 0xCADBBE3Du);  // "abc", register not inverted
    EXPECT_EQ(walk.entries[5].crc, 0xFFFFFFFFu);  // no bytes
    EXPECT_EQ(walk.entries[1].crc, CrcOf(std::string(70000, '\x5A').data(), 70000));
  }
}

// Checks that an entry whose compressed form is no smaller is written as stored. This must hold
// whether or not the archive is solid.
TEST(BuilderArchive, CompressedEntriesThatDoNotShrinkAreStored) {
  for (bool solid : {false, true}) {
    SCOPED_TRACE(solid ? "solid" : "not solid");
    PackageFixture f;
    std::string noise;
    u32 x = 12345;
    // Takes the top byte of a linear congruential generator, so the 5000 bytes have no repeats for
    // LZ77 to use.
    for (int i = 0; i < 5000; i++) noise += (char)((x = x * 1103515245 + 12345) >> 24);
    f.dir.Write("payload/noise.bin", noise);
    f.project.method = 1;
    f.project.solid = solid;
    WritePackage(f.project, PackageOptions());
    ArchiveWalk walk = WalkArchive(f.project.output, ReadPackageSettings(f.project.output).archiveStart);
    EXPECT_EQ(walk.fault, "");
    // 0x8000 is the solid flag in the main header, the same value that EncodeMainHeader writes for
    // FlagSolid.
    EXPECT_EQ(walk.mainFlags, solid ? 0x8000 : 0);
    for (const ListedEntry& e : walk.entries) {
      if (e.name == "A\\inner.bin") {
        EXPECT_EQ(e.method, 1);
        EXPECT_LT(e.packedSize, 1000u);
        // 70000 bytes exceed 65536 (2^16), so the smallest power-of-two window that holds the file
        // is 2^17.
        EXPECT_EQ(e.methodParams & 15, 7) << "70000 bytes need a 2^17-byte window";
      } else if (!e.IsFolder()) {
        EXPECT_EQ(e.method, 0) << e.name;  // noise and tiny files do not shrink
        EXPECT_EQ(e.packedSize, e.size) << e.name;
      }
    }
  }
}

// A 40-byte-header bitmap of w x 1 pixels.
std::string Bitmap(int width) {
  // Builds a 54-byte header: "BM", byte 10 holding 54 as the pixel offset and byte 14 holding 40
  // as the info header size. Then come width*3 pixel bytes. With width 2000 that is 54+6000 = 6054
  // bytes, the size the picture test expects.
  std::string b = "BM" + std::string(52, '\0') + std::string((size_t)width * 3, '\x7F');
  b[14] = 40;
  b[10] = 54;
  return b;
}

// The picture archive must sit right after the data block, and the main archive right after the
// pictures.
TEST(BuilderArchive, PicturesGoBetweenDataBlockAndMainArchive) {
  PackageFixture f;
  f.project.backgroundPicture = f.dir.Write("bg.bmp", Bitmap(2000));
  f.project.dialogPicture = f.dir.Write("side.bmp", Bitmap(10));
  PackageSummary summary = WritePackage(f.project, PackageOptions());
  ASSERT_GT(summary.pictureBytes, 0u);

  PackageLayout layout = ReadPackageSettings(f.project.output);
  EXPECT_EQ((u64)Settings.PictureArchive, 4096 + summary.blockLength);
  EXPECT_EQ((u64)layout.archiveStart, 4096 + summary.blockLength + summary.pictureBytes);

  // The stub reads the picture archive up to the main archive's header.
  ArchiveWalk pictures = WalkArchive(f.project.output, Settings.PictureArchive, true);
  ASSERT_EQ(pictures.entries.size(), 2u);
  // Names are stored in fixed lower-case form, whatever the source files were called.
  EXPECT_EQ(pictures.entries[0].name, "backgnd.bmp");
  EXPECT_EQ(pictures.entries[0].size, 6054u);
  EXPECT_EQ(pictures.entries[0].method, 1);
  EXPECT_EQ(pictures.entries[1].name, "dialog.bmp");
  EXPECT_EQ(pictures.mainHeaderPos, Settings.PictureArchive);
  // Its marker is not one the main archive's search accepts: searching from
  // the picture archive still finds the main archive.
  ArchiveWalk main = WalkArchive(f.project.output, Settings.PictureArchive);
  EXPECT_EQ(main.mainHeaderPos, layout.archiveStart);
  EXPECT_EQ(main.entries.size(), 6u);
}

// A header starts with a 16-bit check value and a 16-bit length. The length counts the bytes after
// these first 4. The check value is the low 16 bits of the CRC over those same bytes. In the main
// header, the flags sit at byte 5 and the marker at bytes 7 to 13.
TEST(BuilderArchive, HeaderCheckValueCoversTheBytesAfterThePrefix) {
  FileHeaderFields fields;
  fields.name = "x.txt";
  fields.size = fields.packedSize = 3;
  std::vector<u8> header = EncodeFileHeader(fields, false);
  EXPECT_EQ(GetLe16(header.data() + 2), header.size() - 4);
  EXPECT_EQ(GetLe16(header.data()), (u16)CrcOf(header.data() + 4, header.size() - 4));
  std::vector<u8> main = EncodeMainHeader(FlagSolid);
  EXPECT_EQ(std::string(main.begin() + 7, main.begin() + 14), "**QRX**");
  EXPECT_EQ(GetLe16(main.data() + 5), 0x8000);
}

// One flipped bit inside the first file header's name must stop the walk before any entry is
// listed.
TEST(BuilderArchive, DamagedHeaderStopsTheWalkAndIsReported) {
  PackageFixture f;
  PackageSummary summary = WritePackage(f.project, PackageOptions());
  std::string bytes = ReadWhole(f.project.output);
  // The first file header follows the main header; its name starts 43 bytes in.
  bytes[summary.archiveStart + kMainHeaderWithExtrasSize + 43] ^= 1;
  f.dir.Write("out.exe", bytes);
  ArchiveWalk walk = WalkArchive(f.project.output, (i32)summary.archiveStart);
  EXPECT_TRUE(walk.entries.empty());
  EXPECT_THAT(walk.fault, HasSubstr("fails its check"));
}

// LoadStub must throw BuildFailure for a stub of 499995 bytes and for a stub already holding a
// data block signature. Returning normally counts as a test failure.
TEST(BuilderArchive, StubAndOutputChecks) {
  PackageFixture f;
  struct Case {
    std::string stub;
    const char* error;
  } cases[] = {
      {std::string(499995, 'M'), "the stub has 499995 bytes, too many"},
      {"MZ....qX7!Db....", "already contains a data block signature"},
  };
  for (const Case& c : cases) {
    f.dir.Write("stub.exe", c.stub);
    try {
      LoadStub(f.dir / "stub.exe");
      ADD_FAILURE() << "no error for " << c.error;
    } catch (const BuildFailure& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
}

// A build that fails must not replace or truncate an existing output or leave a ".partial" file
// behind. An output path equal to the stub is refused, and the stub keeps its bytes.
TEST(BuilderArchive, FailedBuildLeavesAnEarlierPackageAlone) {
  PackageFixture f;
  f.dir.Write("out.exe", "earlier package");
  f.project.stub = f.dir / "missing.exe";
  EXPECT_THROW(WritePackage(f.project, PackageOptions()), BuildFailure);
  EXPECT_EQ(ReadWhole(f.project.output), "earlier package");
  EXPECT_FALSE(std::filesystem::exists(f.dir / "out.exe.partial"));

  f.project.stub = f.dir / "stub.exe";
  f.project.output = f.project.stub;
  EXPECT_THROW(WritePackage(f.project, PackageOptions()), BuildFailure);
  EXPECT_EQ(ReadWhole(f.project.stub), std::string(4096, 'M'));

  // Stub, data block and pictures must leave the main header where the stub looks for it.
  f.project.output = f.dir / "out.exe";
  f.dir.Write("big-stub.exe", std::string(499000, 'M'));
  f.project.stub = f.dir / "big-stub.exe";
  // A 499000-byte stub plus 40000 characters of agreement text puts the main header beyond 531072
  // bytes.
  f.project.settings.AgreementText = Text(std::string(40000, 'x').c_str());
  try {
    WritePackage(f.project, PackageOptions());
    ADD_FAILURE() << "main header beyond the search";
  } catch (const BuildFailure& e) {
    EXPECT_THAT(e.what(), HasSubstr("the stub finds its archive only within the first 531072"));
  }
  // Cleared so the later case about the payload folder fails only for its own reason.
  f.project.settings.AgreementText.Clear();

  f.project.stub = f.dir / "stub.exe";
  f.project.output = f.dir / "payload/setup.exe";
  try {
    WritePackage(f.project, PackageOptions());
    ADD_FAILURE() << "packed into its own payload";
  } catch (const BuildFailure& e) {
    EXPECT_THAT(e.what(), HasSubstr("into the payload folder"));
  }
}

TEST(BuilderArchive, NamesWindowsCannotUseAreRefused) {
  // Each name is refused: ':' and '?' are not allowed, a trailing dot is not allowed, and "B.TXT"
  // clashes with the fixture's b.txt when case is ignored.
  for (const char* name : {"a:b.txt", "what?.txt", "trailing.", "B.TXT"}) {
    PackageFixture f;
    f.dir.Write(std::string("payload/") + name, "x");
    try {
      WritePackage(f.project, PackageOptions());
      ADD_FAILURE() << name;
    } catch (const BuildFailure& e) {
      EXPECT_THAT(e.what(), HasSubstr(name));
    }
  }
}

// A DOS time packs year-1980 into bits 25 and up, then month, day, hour, minute, and seconds/2 in
// the low 5 bits. For example, 2026 gives 46 and 51 s gives 25. Dates before 1980 become
// 1980-01-01 00:00:00, dates after year 2107 become the largest value, and second 60 becomes 29.
TEST(BuilderArchive, DosTimes) {
  struct Case {
    int year, month, day, hour, minute, second;
    u32 expected;
  } cases[] = {
      {2026, 12, 13, 10, 36, 51, (46u << 25) | (12u << 21) | (13u << 16) | (10u << 11) | (36u << 5) | 25u},
      {1979, 6, 1, 12, 0, 0, (1u << 21) | (1u << 16)},  // before DOS dates: the first one
      {2200, 1, 1, 0, 0, 0, (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u},
      {2000, 2, 29, 23, 59, 60, (20u << 25) | (2u << 21) | (29u << 16) | (23u << 11) | (59u << 5) | 29u},
  };
  for (const Case& c : cases) {
    std::tm t{};
    t.tm_year = c.year - 1900, t.tm_mon = c.month - 1, t.tm_mday = c.day;
    t.tm_hour = c.hour, t.tm_min = c.minute, t.tm_sec = c.second;
    EXPECT_EQ(DosTimeFromLocal(t), c.expected) << c.year;
  }
}

// tm_mon 4 is May. tm_isdst -1 lets mktime decide on daylight saving time, so the local time read
// back matches what was set.
TEST(BuilderArchive, FileDateIsTheLocalModificationTime) {
  TempFolder dir;
  auto file = dir.Write("f.txt", "x");
  std::tm t{};
  t.tm_year = 2021 - 1900, t.tm_mon = 4, t.tm_mday = 6, t.tm_hour = 7, t.tm_min = 8, t.tm_sec = 10;
  t.tm_isdst = -1;
  utimbuf times{mktime(&t), mktime(&t)};
  ASSERT_EQ(utime(file.c_str(), &times), 0);
  FileMeta meta = ReadFileMeta(file);
  EXPECT_EQ(FormatDosTime(meta.dosTime), "2021-05-06 07:08:10");
  EXPECT_EQ(meta.attributes, ArchiveFormat::kAttrArchive);
  chmod(file.c_str(), 0444);
  EXPECT_EQ(ReadFileMeta(file).attributes, ArchiveFormat::kAttrArchive | ArchiveFormat::kAttrReadOnly);
}

}  // namespace

namespace {

// Text, repeats, noise, an empty file and one longer than the decoder's
// chunk, packed every way and decoded with the stub's decoder.
TEST(BuilderArchive, EveryPackingDecodesToTheSameBytes) {
  // Covers stored packing, method 1 at levels 1, 6 and 9, solid and not solid, and narrow headers.
  // The seven checked entries are the four fixture files plus the three written here.
  struct Case {
    int method, level;
    bool solid, narrow;
  } cases[] = {{0, 6, false, false}, {1, 1, false, false}, {1, 6, true, false},
               {1, 9, true, false},  {1, 6, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << c.method << " level " << c.level
                                      << (c.solid ? " solid" : "") << (c.narrow ? " narrow" : ""));
    PackageFixture f;
    std::string text;
    for (int i = 0; i < 3000; i++) text += "line " + std::to_string(i * 7 % 113) + " of the text\r\n";
    f.dir.Write("payload/text.txt", text);
    f.dir.Write("payload/text-copy.txt", text);  // solid archives find it in the history
    std::string noise;
    u32 x = 99;
    for (int i = 0; i < 40000; i++) noise += (char)((x = x * 1103515245 + 12345) >> 24);
    // Noise, then a slice of the text, then a repeat of the noise's first 3000 bytes, so matches
    // lie far back in the data.
    f.dir.Write("payload/noise.bin", noise + text.substr(0, 5000) + noise.substr(0, 3000));
    f.project.method = c.method;
    f.project.level = c.level;
    f.project.solid = c.solid;
    PackageOptions options;
    options.narrowHeaders = c.narrow;
    WritePackage(f.project, options);
    ArchiveCheck check = CheckArchive(f.project.output);
    EXPECT_EQ(check.entries.size(), 7u);
    EXPECT_EQ(check.fault, "");
    for (const EntryCheck& e : check.entries) EXPECT_EQ(e.problem, "") << e.name;
  }
}

// A solid package packs files of one kind together (extension, then name,
// then size) behind all the folders; one that is not solid keeps the
// folder walk's order. Both decode with the stub's reader.
TEST(BuilderArchive, SolidPackagesGroupFilesByKindAfterTheirFolders) {
  // In solid order the four folders come first, then files sorted by extension ignoring case
  // (none, bin, dll, txt), then by name, then by size. For example, B\a.dll (100 bytes) comes
  // before a.dll (200) and A\b.DLL (300).
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "solid" : "not solid");
    PackageFixture f;
    f.dir.Write("payload/A/b.DLL", std::string(300, 'd'));
    f.dir.Write("payload/a.dll", std::string(200, 'd'));
    f.dir.Write("payload/Z-empty/Deep/c.txt", "deep");
    f.dir.Write("payload/B/a.dll", std::string(100, 'd'));
    f.dir.Write("payload/noext", "n");
    f.project.method = 1;
    f.project.solid = solid;
    WritePackage(f.project, PackageOptions());
    ArchiveCheck check = CheckArchive(f.project.output);
    EXPECT_EQ(check.fault, "");
    for (const EntryCheck& e : check.entries) EXPECT_EQ(e.problem, "") << e.name;
    std::vector<std::string> names;
    for (const ListedEntry& e : WalkArchive(f.project.output, ReadPackageSettings(f.project.output).archiveStart).entries)
      names.push_back(e.name);
    const std::string zh = "A\\\xD6\xD0.txt";  // 中.txt in code page 936
    std::vector<std::string> solidOrder = {"A",        "B",           "Z-empty", "Z-empty\\Deep", "noext",
                                           "A\\inner.bin", "B\\a.dll", "a.dll",   "A\\b.DLL",     "b.txt",
                                           "Z-empty\\Deep\\c.txt", "empty.txt", zh};
    std::vector<std::string> walkOrder = {"A",     "A\\b.DLL",      "A\\inner.bin",         zh,      "B",
                                          "B\\a.dll", "Z-empty", "Z-empty\\Deep", "Z-empty\\Deep\\c.txt",
                                          "a.dll", "b.txt",         "empty.txt",            "noext"};
    EXPECT_EQ(names, solid ? solidOrder : walkOrder);
  }
}

// An 8-bit mono PCM WAV file of a slow tone with a little noise.
std::string ToneWav(int samples) {
  // Writes v as n little-endian bytes.
  auto le = [](u32 v, int n) {
    std::string s;
    for (int k = 0; k < n; k++) s += (char)(v >> (8 * k));
    return s;
  };
  // The RIFF header describes PCM format 1, one channel, 11025 samples per second, one byte per
  // sample and 8 bits. The data chunk length is the sample count.
  std::string wav = "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(11025, 4) +
                    le(11025, 4) + le(1, 2) + le(8, 2) + "data" + le(samples, 4);
  u32 x = 1;
  // A sine of amplitude 100 around 128 plus 0 to 3 from the generator's top two bits. Every sample
  // therefore lies between 28 and 231.
  for (int i = 0; i < samples; i++) wav += (char)(128 + (int)(100 * std::sin(i * 0.01)) + (int)((x = x * 69069 + 1) >> 30));
  return wav;
}

TEST(BuilderArchive, MethodSettingChoosesPerEntry) {
  // Text, noise that LZ77 shrinks by under 1% and a sound: auto packs each
  // its own way and stores the noise; 1 and 2 pack whatever shrinks; every
  // package decodes.
  std::string noise;
  u32 x = 7;
  for (int i = 0; i < 100000; i++) noise += (char)((x = x * 1103515245 + 12345) >> 24);
  // The trailing zeros let LZ77 shrink the noise by a small amount. The automatic method still
  // stores it, while forced methods 1 and 2 pack it.
  noise += std::string(900, '\0');
  struct Case {
    int method;
    int text, noise, sound;  // the method each entry gets
  } cases[] = {{kMethodAuto, 1, 0, 2}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    PackageFixture f;
    std::string text;
    for (int i = 0; i < 2000; i++) text += "entry " + std::to_string(i % 97) + " of the list\r\n";
    f.dir.Write("payload/text.txt", text);
    f.dir.Write("payload/noise.bin", noise);
    f.dir.Write("payload/tone.wav", ToneWav(40000));
    f.project.method = c.method;
    WritePackage(f.project, PackageOptions());
    ArchiveWalk walk = WalkArchive(f.project.output, ReadPackageSettings(f.project.output).archiveStart);
    std::map<std::string, int> method;
    for (const ListedEntry& e : walk.entries) method[e.name] = e.method;
    EXPECT_EQ(method["text.txt"], c.text);
    EXPECT_EQ(method["noise.bin"], c.noise);
    EXPECT_EQ(method["tone.wav"], c.sound);
    ArchiveCheck check = CheckArchive(f.project.output);
    for (const EntryCheck& e : check.entries) EXPECT_EQ(e.problem, "") << e.name;
  }
}

TEST(BuilderArchive, ListNamesMethodsAndModes) {
  // Encrypted, the modes show only with the password.
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted ? "encrypted" : "plain");
    PackageFixture f;
    f.dir.Write("payload/tone.wav", ToneWav(40000));
    f.dir.Write("password.txt", "secret\n");
    PackageOptions options;
    if (encrypted) options.password = "secret";
    WritePackage(f.project, options);
    for (bool withPassword : {false, true}) {
      if (withPassword && !encrypted) continue;
      ::testing::internal::CaptureStdout();
      // 936 is the code page the listing uses for names. An empty password path lists without a
      // password.
      int status = RunList(f.project.output.string(), 936, withPassword ? (f.dir / "password.txt").string() : "");
      std::fflush(stdout);
      std::string listing = ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(status, 0);
      bool modesShown = !encrypted || withPassword;
      EXPECT_THAT(listing, HasSubstr(modesShown ? " 2 (sound) " : " 2 "));
      EXPECT_THAT(listing, HasSubstr(" stored "));  // b.txt: three bytes
      EXPECT_THAT(listing, HasSubstr(" 1 "));       // A/inner.bin
      EXPECT_THAT(listing, HasSubstr(" folder "));
    }
  }
}

// Each corrupted copy must produce exactly one fault. A byte of b.txt's data shows up as a CRC
// problem on that entry, and a byte in the last header's name stops the walk.
TEST(BuilderArchive, CheckFindsCorruptedDataAndHeaders) {
  PackageFixture f;
  WritePackage(f.project, PackageOptions());
  const std::string good = ReadWhole(f.project.output);
  struct Case {
    size_t offset;
    const char* entryProblem;  // expected in one entry, or null
    const char* fault;         // expected in the walk's fault, or null
  } cases[] = {
      {good.rfind("abc"), "CRC", nullptr},                 // data of b.txt
      // the name of empty.txt, the last header before the end block
      {good.size() - kEndBlockSize - 1, nullptr, "fails its check"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    bytes[c.offset] ^= 0x40;
    f.dir.Write("out.exe", bytes);
    ArchiveCheck check = CheckArchive(f.project.output);
    EXPECT_EQ(check.Faults(), 1u) << c.offset;
    for (const EntryCheck& e : check.entries)
      if (!e.problem.empty()) EXPECT_THAT(e.problem, HasSubstr(c.entryProblem ? c.entryProblem : "none expected"));
    if (c.fault) EXPECT_THAT(check.fault, HasSubstr(c.fault));
  }
}

}  // namespace

namespace {

// quorvix test on a package cut at every header boundary and inside headers:
// always a fault, never "all files ok".
TEST(BuilderArchive, CheckReportsEveryTruncation) {
  PackageFixture f;
  f.project.method = 0;
  PackageSummary summary = WritePackage(f.project, PackageOptions());
  const std::string good = ReadWhole(f.project.output);
  std::vector<size_t> cuts;
  for (size_t pos = summary.archiveStart; pos < good.size();) {
    const u8* h = (const u8*)good.data() + pos;
    // Cuts are made at the start of each header after the main header, and 3 and 8 bytes into it.
    if (pos > summary.archiveStart)
      for (size_t into : {0, 3, 8}) cuts.push_back(pos + into);
    // The next header starts after the 4-byte prefix, the length counted at byte 2 and, when the
    // flags at byte 5 carry FlagAddSize, the 64-bit data size at byte 7.
    pos += 4 + GetLe16(h + 2) + ((GetLe16(h + 5) & FlagAddSize) ? GetLe64(h + 7) : 0);
  }
  // The six entries and the end block give 7 headers, so 21 cuts are expected; at least 18 ensures
  // the walk found most of them.
  ASSERT_GE(cuts.size(), 18u);
  for (size_t cut : cuts) {
    f.dir.Write("out.exe", good.substr(0, cut));
    ArchiveCheck check = CheckArchive(f.project.output);
    EXPECT_NE(check.fault, "") << "cut at " << cut;
  }
}

}  // namespace
