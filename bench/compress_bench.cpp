// Packed sizes and speeds of the method-1 encoder and the stub's decoder
// against gzip -9 (zlib level 9), xz -9e (the xz command) and zstd -19
// (libzstd), on the benchmark corpus. Times are processor time. Every file is one entry, as an
// installer packs it. All figures come from the same run.
//
// usage: qxbench CORPUS_DIR [--quick]
#include <zlib.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/block_header.h"
#include "archive/crc.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "builder/compress/compress.h"
#include "decode/decoder.h"
#include "platform/file_io.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Processor time of this (single-threaded) process: the build machine is
// shared, and wall time would measure the neighbours too.
struct Clock {
  using time_point = double;
  static double now() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
  }
};

double Seconds(double since) { return Clock::now() - since; }

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write((const char*)data.data(), (std::streamsize)data.size());
}

size_t GzipSize(const Bytes& data) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // gzip wrapper, as gzip -9
  Bytes out(deflateBound(&z, data.size()) + 64);
  z.next_in = (Bytef*)data.data();
  z.avail_in = (uInt)data.size();
  z.next_out = out.data();
  z.avail_out = (uInt)out.size();
  deflate(&z, Z_FINISH);
  size_t size = z.total_out;
  deflateEnd(&z);
  return size;
}

Bytes Deflate(const Bytes& data) {
  uLongf size = compressBound(data.size());
  Bytes out(size);
  compress2(out.data(), &size, data.data(), data.size(), 9);
  out.resize(size);
  return out;
}

Bytes Zstd(const Bytes& data, int level) {
  Bytes out(ZSTD_compressBound(data.size()));
  out.resize(ZSTD_compress(out.data(), out.size(), data.data(), data.size(), level));
  return out;
}

size_t XzSize(const fs::path& file) {
  std::string command = "xz -9e -T1 -c -- '" + file.string() + "' | wc -c";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  unsigned long long size = 0;
  if (std::fscanf(pipe, "%llu", &size) != 1) size = 0;
  pclose(pipe);
  return (size_t)size;
}

struct Entry {
  fs::path path;
  Bytes data;
  Bytes packed9;  // our level 9, decoded for the speed figures
  Bytes deflated, zstd19;
};

struct Row {
  size_t files = 0, original = 0;
  size_t ours[3] = {}, gzip = 0, xz = 0, zstd = 0;
  double encodeSeconds[3] = {};
  double decodeOurs = 0, decodeZlib = 0, decodeZstd = 0;  // MB/s
};

const int kOurLevels[3] = {1, 6, 9};

// Decodes every entry through the stub's decoder; the packed data sits in one
// temporary file per entry set, as in an archive.
double OurDecodeSeconds(const std::vector<Entry>& entries, const fs::path& scratch) {
  static u32 crcTable[257];
  if (!CrcTable) {
    CrcTable = crcTable;
    BuildCrcTable();
  }
  Bytes all;
  for (const Entry& e : entries) all.insert(all.end(), e.packed9.begin(), e.packed9.end());
  WriteFile(scratch, all);
  static uint8_t chunk[kChunkSize];
  auto start = Clock::now();
  ArchiveHandle = FileOpenRead(scratch.string().c_str());
  DictExponent = kMaxLzDictExponent;
  BeginDecoding();
  for (const Entry& e : entries) {
    std::fill(Header.Bytes, Header.Bytes + sizeof Header.Bytes, 0);
    Header.Bytes[kHeadTypeOffset] = kTypeFile;
    PutLe16(Header.Bytes + kHeadFlagsOffset, FlagAddSize | FlagWideSizes);
    PutLe64(Header.Bytes + kAddSizeOffset, e.packed9.size());
    PutLe64(Header.Bytes + kOrigSizeOffset, e.data.size());
    Header.Bytes[kMethodOffset] = 1;
    DataLeft = (i64)e.packed9.size();
    StartFile();
    size_t got = 0;
    for (i32 n; (n = DecodeChunk(chunk, kChunkSize)) > 0;) got += (size_t)n;
    u32 expected = 0xFFFFFFFF;
    UpdateCrc(e.data.data(), (i32)e.data.size(), expected);
    if (got != e.data.size() || FileCrcReg != expected || ErrorCode) {
      std::fprintf(stderr, "decoding failed: %s\n", e.path.c_str());
      std::exit(1);
    }
  }
  EndDecoding();
  FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
  return Seconds(start);
}

// Runs fn until at least minSeconds have passed; returns seconds per run.
template <class Fn>
double Timed(Fn fn, double minSeconds) {
  int runs = 0;
  auto start = Clock::now();
  do {
    fn();
    runs++;
  } while (Seconds(start) < minSeconds);
  return Seconds(start) / runs;
}

Row Measure(const std::string& category, std::vector<Entry>& entries, const fs::path& scratch,
            bool quick) {
  Row row;
  row.files = entries.size();
  for (Entry& e : entries) {
    row.original += e.data.size();
    for (int k = 0; k < 3; k++) {
      CompressOptions options;
      options.level = kOurLevels[k];
      auto start = Clock::now();
      Bytes packed = CompressLz(e.data.data(), 0, e.data.size(), options);
      row.encodeSeconds[k] += Seconds(start);
      row.ours[k] += packed.size();
      if (kOurLevels[k] == 9) e.packed9 = std::move(packed);
    }
    row.gzip += GzipSize(e.data);
    e.deflated = Deflate(e.data);
    e.zstd19 = Zstd(e.data, 19);
    row.zstd += e.zstd19.size();
    if (!quick) row.xz += XzSize(e.path);
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, " %s\n", category.c_str());

  double mb = row.original / 1e6, minSeconds = quick ? 0.1 : 0.5;
  row.decodeOurs = mb / Timed([&] { OurDecodeSeconds(entries, scratch); }, minSeconds);
  row.decodeZlib = mb / Timed([&] {
    for (const Entry& e : entries) {
      Bytes out(e.data.size());
      uLongf size = out.size();
      uncompress(out.data(), &size, e.deflated.data(), e.deflated.size());
    }
  }, minSeconds);
  row.decodeZstd = mb / Timed([&] {
    for (const Entry& e : entries) {
      Bytes out(e.data.size());
      ZSTD_decompress(out.data(), out.size(), e.zstd19.data(), e.zstd19.size());
    }
  }, minSeconds);
  return row;
}

void Add(Row& total, const Row& r) {
  double mb = r.original / 1e6;
  total.files += r.files;
  total.original += r.original;
  for (int k = 0; k < 3; k++) total.ours[k] += r.ours[k], total.encodeSeconds[k] += r.encodeSeconds[k];
  total.gzip += r.gzip;
  total.xz += r.xz;
  total.zstd += r.zstd;
  // Decoding speeds add up as times.
  total.decodeOurs += mb / r.decodeOurs;
  total.decodeZlib += mb / r.decodeZlib;
  total.decodeZstd += mb / r.decodeZstd;
}

void PrintTables(const std::vector<std::pair<std::string, Row>>& rows) {
  std::printf("\nPacked size (bytes; in brackets: / gzip -9)\n");
  std::printf("| category | files | original | ours -1 | ours -6 | ours -9 | gzip -9 | xz -9e | zstd -19 |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& [name, r] : rows) {
    auto ratio = [&](size_t v) { return r.gzip ? (double)v / r.gzip : 0.0; };
    std::printf("| %s | %zu | %zu | %zu (%.3f) | %zu (%.3f) | %zu (%.3f) | %zu | %zu (%.3f) | %zu (%.3f) |\n",
                name.c_str(), r.files, r.original, r.ours[0], ratio(r.ours[0]), r.ours[1],
                ratio(r.ours[1]), r.ours[2], ratio(r.ours[2]), r.gzip, r.xz, ratio(r.xz), r.zstd,
                ratio(r.zstd));
  }
  std::printf("\nSpeed (MB/s of unpacked data, one thread)\n");
  std::printf("| category | pack -1 | pack -6 | pack -9 | unpack ours (-9 data) | unpack zlib | unpack zstd | ours / zlib |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& [name, r] : rows) {
    double mb = r.original / 1e6;
    std::printf("| %s | %.1f | %.2f | %.2f | %.0f | %.0f | %.0f | %.2f |\n", name.c_str(),
                mb / r.encodeSeconds[0], mb / r.encodeSeconds[1], mb / r.encodeSeconds[2],
                r.decodeOurs, r.decodeZlib, r.decodeZstd, r.decodeOurs / r.decodeZlib);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [--quick]\n", argv[0]);
    return 2;
  }
  fs::path corpus = argv[1];
  bool quick = argc > 2 && std::strcmp(argv[2], "--quick") == 0;
  fs::path scratch = fs::temp_directory_path() / ("qxbench-" + std::to_string(getpid()) + ".bin");

  std::vector<std::pair<std::string, Row>> rows;
  Row total;
  for (const char* category : {"pe", "text", "audio", "bmp", "compressed"}) {
    std::vector<fs::path> files;
    if (!fs::is_directory(corpus / category)) continue;
    for (const auto& item : fs::recursive_directory_iterator(corpus / category))
      if (item.is_regular_file()) files.push_back(item.path());
    std::sort(files.begin(), files.end());
    std::vector<Entry> entries;
    for (const fs::path& f : files) entries.push_back({f, ReadFile(f), {}, {}, {}});
    Row row = Measure(category, entries, scratch, quick);
    Add(total, row);
    rows.push_back({category, row});
  }
  fs::remove(scratch);
  if (rows.empty()) {
    std::fprintf(stderr, "no corpus in %s\n", corpus.c_str());
    return 1;
  }
  double mb = total.original / 1e6;
  total.decodeOurs = mb / total.decodeOurs;
  total.decodeZlib = mb / total.decodeZlib;
  total.decodeZstd = mb / total.decodeZstd;
  rows.push_back({"total", total});
  PrintTables(rows);
  return 0;
}
