// Packing files on several threads writes the same archive as packing them
// one by one, in the same order, and a file that cannot be read fails the
// build with nothing after it written.
#include <gtest/gtest.h>

#include <sstream>

#include "builder/archive/archive_writer.h"
#include "builder/package/parallel_packing.h"
#include "builder/util/failure.h"
#include "builder_fixture.h"

namespace {

// A temporary folder with count text files; infos[i] names paths[i] and keeps the other two values
// at zero.
struct Files {
  TempFolder dir;
  std::vector<std::filesystem::path> paths;
  std::vector<EntryInfo> infos;
  // Sizes vary a lot so that the workers finish out of order.
  explicit Files(int count) {
    for (int i = 0; i < count; i++) {
      std::string name = "f" + std::to_string(i) + ".txt";
      std::string text;
      // Every fourth file gets 20000 lines and the rest get 50; the text changes with i * k % 97.
      for (int k = 0; k < (i % 4 == 0 ? 20000 : 50); k++) text += "entry " + std::to_string(i * k % 97) + "\n";
      // File 3 is left empty, so an empty input is packed too.
      paths.push_back(dir.Write(name, i == 3 ? "" : text));
      infos.push_back({name, 0, 0});
    }
  }
};

std::string Sequential(const Files& f, const ArchiveOptions& options) {
  std::ostringstream out;
  ArchiveWriter writer(out, options);
  for (size_t i = 0; i < f.paths.size(); i++) writer.AddFile(f.infos[i], f.paths[i]);
  writer.Finish();
  return out.str();
}

std::string Parallel(const Files& f, const ArchiveOptions& options, unsigned threads) {
  std::ostringstream out;
  ArchiveWriter writer(out, options);
  // PackInOrder is only used when the writer packs each entry on its own.
  EXPECT_TRUE(writer.PacksEntriesApart());
  // PackFile runs on the workers for each index, and AddPacked receives the results that the
  // writer then appends.
  PackInOrder(
      f.paths.size(), threads, [&](size_t i) { return writer.PackFile(f.infos[i], f.paths[i]); },
      [&](size_t, PackedFile& file) { writer.AddPacked(file); });
  writer.Finish();
  return out.str();
}

TEST(ParallelPacking, SameArchiveAsOneByOne) {
  Files files(23);
  ArchiveOptions options;
  options.method = 1;
  options.endBlock = true;
  for (int level : {1, 9}) {
    options.level = level;
    std::string expected = Sequential(files, options);
    // The output must match the one-by-one archive byte for byte at levels 1 and 9, with 1, 2 and
    // 5 threads.
    for (unsigned threads : {1u, 2u, 5u}) EXPECT_EQ(Parallel(files, options, threads), expected) << level << " " << threads;
  }
  ArchiveOptions solid = options;
  solid.solid = true;
  std::ostringstream out;
  // A solid archive does not pack entries apart, so it cannot take the parallel path.
  EXPECT_FALSE(ArchiveWriter(out, solid).PacksEntriesApart());
}

TEST(ParallelPacking, UnreadableFileFailsWithNothingAfterIt) {
  Files files(12);
  // Removing f5.txt makes packing entry 5 fail.
  std::filesystem::remove(files.paths[5]);
  ArchiveOptions options;
  options.method = 1;
  std::ostringstream out;
  ArchiveWriter writer(out, options);
  std::vector<size_t> added;
  try {
    PackInOrder(
        files.paths.size(), 3, [&](size_t i) { return writer.PackFile(files.infos[i], files.paths[i]); },
        [&](size_t i, PackedFile& file) {
          writer.AddPacked(file);
          added.push_back(i);
        });
    FAIL() << "no failure";
  } catch (const BuildFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("f5.txt"), std::string::npos) << failure.what();
  }
  // Only entries 0 to 4 are added, in order, even though three workers may already have packed
  // later ones.
  EXPECT_EQ(added, (std::vector<size_t>{0, 1, 2, 3, 4}));
}

}  // namespace
