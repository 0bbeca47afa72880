// The builder's volume sets: sizes, the layout of parts over volumes, and
// packages split into volumes read back with the stub's reader and decoder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive/archive_end.h"
#include "archive/header_layout.h"
#include "builder/archive/crc_helpers.h"
#include "builder/package/package_writer.h"
#include "builder/package/volume_split.h"
#include "builder/readback/archive_check.h"
#include "builder/readback/package_reader.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"

namespace {

using ::testing::HasSubstr;

// ParseVolumeSize takes a plain byte count or a number with a k, M or G suffix in powers of 1024,
// rounding a fraction down: 1.44M is 1.44 x 1048576 = 1509949.44, so 1509949; a fraction without a
// suffix, a sign, "MB", a lone suffix, zero and the empty text are refused.
TEST(VolumeSize, Texts) {
  struct Case {
    const char* text;
    u64 bytes;  // 0: refused
  } cases[] = {
      {"1457664", 1457664},
      {"1.44M", 1509949},  // 1.44 x 1024 x 1024, rounded down
      {"650M", 650ull << 20},
      {"4G", 4ull << 30},
      {"700k", 700 * 1024},
      {"", 0},
      {"12MB", 0},
      {"1.5", 0},
      {"-3M", 0},
      {"M", 0},
      {"0", 0},
  };
  // The parsed value is compared only when the text is accepted, so nothing here pins what a
  // refused text leaves in bytes.
  for (const Case& c : cases) {
    u64 bytes = 0;
    bool ok = ParseVolumeSize(c.text, bytes);
    EXPECT_EQ(ok, c.bytes != 0) << c.text;
    if (ok) EXPECT_EQ(bytes, c.bytes) << c.text;
  }
}

// Every volume within its room, every part at least one byte, every volume
// but the last ending in a cut entry, and the parts together the whole archive.
void ExpectSound(const VolumePlan& plan, const std::vector<u64>& headers, const std::vector<u64>& data,
                 u64 first, u64 room, u64 extra) {
  // entry and offset say where the next part must begin: parts follow the entries in order, and a
  // cut entry resumes at the byte just after its previous part.
  size_t entry = 0;
  u64 offset = 0;
  for (size_t v = 0; v < plan.size(); v++) {
    u64 used = 0;
    for (size_t p = 0; p < plan[v].size(); p++) {
      const VolumePart& part = plan[v][p];
      ASSERT_EQ(part.entry, entry);
      ASSERT_EQ(part.offset, offset);
      // A part costs its entry's header, plus extra only when it continues an entry (offset above
      // zero), plus its data length.
      used += headers[part.entry] + (part.offset > 0 ? extra : 0) + part.length;
      if (part.continues) {
        EXPECT_GE(part.length, 1u);
        EXPECT_EQ(p, plan[v].size() - 1) << "a cut part ends its volume";
        offset += part.length;
      } else {
        EXPECT_EQ(offset + part.length, data[entry]);
        entry++;
        offset = 0;
      }
    }
    // The first volume is held to its own limit, first, which can be smaller than room, as it is
    // where the stub shares that volume.
    EXPECT_LE(used, v == 0 ? first : room);
    // Only the last volume may end on a finished entry; every earlier one must close with a part
    // that continues into the next.
    if (v + 1 < plan.size()) EXPECT_TRUE(!plan[v].empty() && plan[v].back().continues) << "volume " << v;
  }
  // Each entry must be closed by a part that does not continue, so none is dropped or left half
  // written.
  EXPECT_EQ(entry, headers.size());
}

TEST(VolumePlan, PartsFillVolumesAndCutOnlyInsideData) {
  struct Case {
    const char* what;
    std::vector<u64> headers, data;
    u64 first, room;
    size_t volumes;
    u64 extra = 0;
  } cases[] = {
      {"one entry across three volumes", {50}, {250}, 150, 150, 3},
      {"a volume ends exactly behind an entry", {50, 50}, {100, 30}, 150, 150, 2},
      {"the next header would straddle the end", {50, 50}, {90, 30}, 150, 150, 2},
      {"empty entries at a boundary", {50, 50, 50, 50}, {60, 0, 0, 70}, 150, 300, 2},
      {"a one-byte entry cannot be cut", {50, 50, 50}, {95, 1, 40}, 150, 200, 2},
      {"all fits", {50, 50}, {10, 10}, 1000, 1000, 1},
      {"continued parts have longer headers", {50}, {250}, 150, 150, 3, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With headers {50}, data {250}, 150 bytes a volume and extra 12: 50+100 fills the first
    // volume, 50+12+88 the second, and 50+12+62 = 124 the third, so three volumes.
    VolumePlan plan = PlanVolumes(c.headers, c.data, c.first, c.room, c.extra);
    EXPECT_EQ(plan.size(), c.volumes);
    ExpectSound(plan, c.headers, c.data, c.first, c.room, c.extra);
  }
  // A volume may end only inside data: the two one-byte entries cannot be cut to close the first
  // 60-byte volume, and a 50-byte header cannot fit a first volume of 40, so both plans are
  // refused.
  EXPECT_THROW(PlanVolumes({50, 50}, {1, 1}, 60, 60), BuildFailure);
  EXPECT_THROW(PlanVolumes({50}, {10}, 40, 1000), BuildFailure);
}

// Name 0 is the output itself; names 1 to 100 replace the extension with C00 to C99, then from
// name 101 with a three-digit number (101 gives .100), so 1002 volumes would need .1000 and are
// refused.
TEST(VolumeNames, FollowTheStubsRule) {
  std::vector<std::filesystem::path> names = VolumeNames("/out/setup.exe", 3);
  EXPECT_EQ(names[1], "/out/setup.C00");
  EXPECT_EQ(names[2], "/out/setup.C01");
  EXPECT_EQ(VolumeNames("/out/setup.exe", 102)[101], "/out/setup.100");
  EXPECT_THROW(VolumeNames("/out/setup.exe", 1002), BuildFailure);
}

struct VolumeFixture {
  TempFolder dir;
  Project project;
  std::string big;
  VolumeFixture() {
    dir.Write("stub.exe", std::string(4096, 'M'));
    // Takes the top byte of each state of a shift-and-xor generator with a fixed seed, so every
    // run writes the same 60000 bytes.
    u32 x = 12345;  // hardly compressible, so it spans volumes in every method
    for (int i = 0; i < 60000; i++) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      big += (char)(x >> 24);
    }
    dir.Write("payload/a.txt", "first");
    dir.Write("payload/big.bin", big);
    dir.Write("payload/empty.txt", "");
    dir.Write("payload/z.txt", std::string(3000, 'z'));
    project.projectFile = dir / "project.toml";
    project.filesDir = dir / "payload";
    project.stub = dir / "stub.exe";
    project.output = dir / "out/setup.exe";
    std::filesystem::create_directories(dir / "out");
    SetDefaultSettings(project.settings);
  }
};

TEST(BuilderVolumes, SplitPackagesReadBackWhole) {
  struct Case {
    int method;
    bool solid;
    bool narrow;
  } cases[] = {{0, false, false}, {1, false, false}, {1, true, false}, {0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << c.method << (c.solid ? " solid" : "") << (c.narrow ? " narrow" : ""));
    VolumeFixture f;
    f.project.method = c.method;
    f.project.solid = c.solid;
    // 8096 bytes a volume leave at most 4000 after the 4096-byte stub in the first volume, so the
    // 60000-byte file spans many volumes.
    f.project.volumeSize = 4096 + 4000;  // the stub takes most of the first volume
    PackageOptions options;
    options.narrowHeaders = c.narrow;
    PackageSummary s = WritePackage(f.project, options);
    ASSERT_GE(s.volumes.size(), 3u);
    u64 total = 0;
    for (const auto& v : s.volumes) {
      // Each volume stays within volumeSize and the sizes add up to packageSize, so no bytes are
      // lost or added at the cuts.
      EXPECT_LE(std::filesystem::file_size(v), f.project.volumeSize) << v;
      total += std::filesystem::file_size(v);
    }
    EXPECT_EQ(total, s.packageSize);
    EXPECT_FALSE(std::filesystem::exists(f.dir / "out/setup.exe.partial"));

    // Read back across the volumes: the walk must find the multi-volume flag in the main header,
    // and the check must decode all four payload files without a problem.
    PackageLayout layout = ReadPackageSettings(f.project.output);
    ArchiveWalk walk = WalkArchive(f.project.output, layout.archiveStart);
    EXPECT_EQ(walk.fault, "");
    EXPECT_TRUE(walk.mainFlags & FlagMultiVolume);
    ArchiveCheck check = CheckArchive(f.project.output);
    EXPECT_EQ(check.fault, "");
    ASSERT_EQ(check.entries.size(), 4u);
    for (const EntryCheck& e : check.entries) EXPECT_EQ(e.problem, "") << e.name;
  }
}

TEST(BuilderVolumes, MissingOrWrongVolumeIsNamed) {
  VolumeFixture f;
  f.project.method = 0;
  f.project.volumeSize = 4096 + 20000;
  PackageSummary s = WritePackage(f.project, PackageOptions());
  ASSERT_GE(s.volumes.size(), 3u);
  PackageLayout layout = ReadPackageSettings(f.project.output);

  // Moving the second volume away must be reported by both the check and the walk, each naming its
  // path.
  std::filesystem::path second = s.volumes[1];
  std::filesystem::rename(second, f.dir / "aside");
  EXPECT_THAT(CheckArchive(f.project.output).fault, HasSubstr("missing: " + second.string()));
  EXPECT_THAT(WalkArchive(f.project.output, layout.archiveStart).fault, HasSubstr(second.string()));

  // A copy of the third volume under the second's name is found out rather than read as the
  // continuation.
  std::filesystem::copy_file(s.volumes[2], second);  // the volume after it, in its place
  EXPECT_THAT(CheckArchive(f.project.output).fault, HasSubstr(second.string() + " is no volume of this package"));
}

// Each volume says which of how many it is and names the next by its hash; a
// volume whose number is not the next one, or whose bytes differ, is refused
// even where its first entry would fit.
TEST(BuilderVolumes, VolumesAreNumberedAndANumberOutOfTurnIsRefused) {
  VolumeFixture f;
  f.project.method = 0;
  f.project.volumeSize = 4096 + 20000;
  PackageSummary s = WritePackage(f.project, PackageOptions());
  ASSERT_GE(s.volumes.size(), 3u);
  // In volume 0 the main header follows the stub and settings at archiveStart; in every later
  // volume it starts at byte 0.
  u64 archiveStart = (u64)ReadPackageSettings(f.project.output).archiveStart;
  for (size_t k = 0; k < s.volumes.size(); k++) {
    std::string whole = ReadWhole(s.volumes[k]);
    const u8* main = (const u8*)whole.data() + (k == 0 ? archiveStart : 0);
    // Each main header carries the end-block and volume-number flags, and all but the last also
    // carry the hash of the next volume.
    u16 hashFlag = k + 1 < s.volumes.size() ? ExtraNextVolumeHash : 0;
    ASSERT_EQ(GetLe16(main + kExtrasFlagsOffset), ExtraEndBlock | ExtraVolumeNumber | hashFlag) << k;
    // The number is 1-based, k + 1, and is followed by the count of volumes in the set.
    EXPECT_EQ(GetLe16(main + kExtrasVolumeOffset), k + 1);
    EXPECT_EQ(GetLe16(main + kExtrasVolumeOffset + 2), s.volumes.size());
  }
  // A later volume changed anywhere, its structure kept: the hash the volume
  // before it holds no longer matches.
  std::string last = ReadWhole(s.volumes.back());
  // One bit flipped mid-volume keeps the structure but breaks the hash the volume before holds;
  // restoring it must clear the fault, so the fault came only from that byte.
  last[last.size() / 2] ^= 1;
  f.dir.Write(std::filesystem::relative(s.volumes.back(), f.dir.Path()).string(), last);
  EXPECT_THAT(CheckArchive(f.project.output).fault, HasSubstr("is no volume of this package, or not the next one"));
  last[last.size() / 2] ^= 1;
  f.dir.Write(std::filesystem::relative(s.volumes.back(), f.dir.Path()).string(), last);
  ASSERT_EQ(CheckArchive(f.project.output).fault, "");

  std::string second = ReadWhole(s.volumes[1]);
  u8* main = (u8*)second.data();
  // The second volume is relabelled number 3 and its header CRC, the low 16 bits over the header
  // from byte 4, is recomputed, so only the number is wrong.
  PutLe16(main + kExtrasVolumeOffset, 3);
  PutLe16(main, (u16)CrcOf(main + 4, GetLe16(main + kHeadSizeOffset)));
  f.dir.Write(std::filesystem::relative(s.volumes[1], f.dir.Path()).string(), second);
  EXPECT_THAT(CheckArchive(f.project.output).fault, HasSubstr("is no volume of this package, or not the next one"));
}

// Where each block of an archive in a volume starts, after the main header.
std::vector<u64> BlockStarts(const std::string& volume, u64 mainHeader) {
  // Each block takes prefix, header size and, when FlagAddSize is set, a 32-bit or (with
  // FlagWideSizes) 64-bit data size; the main header is stepped over but not listed, and the walk
  // stops once a common header no longer fits.
  std::vector<u64> starts;
  u64 pos = mainHeader;
  bool main = true;
  while (pos + kHeadCommonSize <= volume.size()) {
    const u8* h = (const u8*)volume.data() + pos;
    u16 flags = GetLe16(h + kHeadFlagsOffset);
    u64 data = 0;
    if (flags & FlagAddSize) data = (flags & FlagWideSizes) ? GetLe64(h + kAddSizeOffset) : GetLe32(h + kAddSizeOffset);
    if (!main) starts.push_back(pos);
    main = false;
    pos += kHeadPrefixSize + GetLe16(h + kHeadSizeOffset) + data;
  }
  return starts;
}

// A volume set cut between two entries, in any volume (the last one just
// before its end block too), is reported, never taken for the whole package.
TEST(BuilderVolumes, VolumeSetCutAtAnEntryBoundaryIsReported) {
  VolumeFixture f;
  // Six more 2000-byte files give more entry boundaries to cut at.
  for (int i = 0; i < 6; i++) f.dir.Write("payload/small" + std::to_string(i) + ".txt", std::string(2000, 'a' + i));
  f.project.method = 0;
  f.project.volumeSize = 4096 + 20000;
  PackageSummary s = WritePackage(f.project, PackageOptions());
  ASSERT_GE(s.volumes.size(), 3u);
  ASSERT_EQ(CheckArchive(f.project.output).fault, "");
  u64 archiveStart = (u64)ReadPackageSettings(f.project.output).archiveStart;
  int cuts = 0;
  for (size_t k = 0; k < s.volumes.size(); k++) {
    std::string whole = ReadWhole(s.volumes[k]);
    // Each volume is cut short at every block start in turn, the end block's included, and must be
    // reported; the whole volume is written back before the next one.
    for (u64 at : BlockStarts(whole, k == 0 ? archiveStart : 0)) {
      SCOPED_TRACE(::testing::Message() << "volume " << k << " cut at " << at);
      f.dir.Write(std::filesystem::relative(s.volumes[k], f.dir.Path()).string(), whole.substr(0, at));
      EXPECT_NE(CheckArchive(f.project.output).fault, "");
      cuts++;
    }
    f.dir.Write(std::filesystem::relative(s.volumes[k], f.dir.Path()).string(), whole);
  }
  EXPECT_GE(cuts, 6);
}

TEST(BuilderVolumes, SmallPackageStaysOneFileAndTooSmallVolumesAreRefused) {
  VolumeFixture f;
  // One MiB holds the whole package, so it stays one file without the multi-volume flag.
  f.project.volumeSize = 1 << 20;
  PackageSummary s = WritePackage(f.project, PackageOptions());
  EXPECT_EQ(s.volumes.size(), 1u);
  EXPECT_EQ(WalkArchive(f.project.output, ReadPackageSettings(f.project.output).archiveStart).mainFlags & FlagMultiVolume, 0);

  // 4196 bytes leave no room past the stub and settings, and the message must name volume_size.
  f.project.volumeSize = 4096 + 100;  // stub and settings alone fill it
  try {
    WritePackage(f.project, PackageOptions());
    ADD_FAILURE() << "no failure";
  } catch (const BuildFailure& e) {
    EXPECT_THAT(e.what(), HasSubstr("volume_size"));
  }
}

}  // namespace
