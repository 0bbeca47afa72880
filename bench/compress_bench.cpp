// Packed sizes and speeds of the method-1 encoder and the stub's decoder
// against gzip -9 (zlib level 9), xz -9e (the xz command) and zstd -19
// (libzstd), on the benchmark corpus; the gzip data also decoded by
// libdeflate. Times are processor time. Every file is one entry, as an
// installer packs it. All figures come from the same run. Our decoding is
// timed three ways: every file as `quorvix build` packs it by default (level
// 6, method 1 or 2, stored when it would save less than 1%), as `--method 1`
// packs it at the same level (what the call filter, delta blocks and the sound
// and picture modes cost, like for like), and as a level-9 LZ77 stream (the
// Huffman loop alone).
//
// usage: qxbench CORPUS_DIR [--quick] [--decode] [--cache DIR]
//   --quick   no xz, shorter timing runs
//   --decode  only what the decoding speeds need (level 9 and the default
//             packing; sizes of the rest are 0)
//   --cache   keep the level-9, default and method-1 packings in DIR and reuse them
#include <fmt/format.h>
#include <libdeflate.h>
#include <zlib.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "builder/archive/method_setting.h"
#include "builder/compress/compress.h"
#include "builder/compress/mode_choice.h"
#include "common/crc32.h"
#include "decode/decoder.h"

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

// As gzip -9 writes it; also the input of the inflate timing.
Bytes Gzip(const Bytes& data) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, data.size()) + 64);
  z.next_in = (Bytef*)data.data();
  z.avail_in = (uInt)data.size();
  z.next_out = out.data();
  z.avail_out = (uInt)out.size();
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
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
  Bytes asBuilt;   // as `quorvix build` packs it by default, decoded for the speed figures
  u8 asBuiltMethod = kMethodLz;
  Bytes method1;  // as `quorvix build --method 1` packs it (level 6), decoded for the speed figures
  u8 method1Method = kMethodLz;
  Bytes gzipped, zstd19;
};

struct Row {
  size_t files = 0, original = 0;
  size_t ours[3] = {}, gzip = 0, xz = 0, zstd = 0;
  double encodeSeconds[3] = {};
  double decodeOurs = 0, decodeZlib = 0, decodeZstd = 0, decodeLibdeflate = 0;  // MB/s
  double decodeOursMethod1 = 0;  // MB/s, every file through LZ77 at level 9
  double decodeOursPlain = 0;    // MB/s, every file as `--method 1` packs it at level 6
};

const int kOurLevels[3] = {1, 6, 9};

// Expected check values, computed once: the timed runs only compare them.
std::vector<u32> ExpectedCrcs(const std::vector<Entry>& entries) {
  std::vector<u32> crcs;
  for (const Entry& e : entries) {
    u32 reg = 0xFFFFFFFF;
    UpdateCrc(e.data.data(), (i32)e.data.size(), reg);
    crcs.push_back(reg);
  }
  return crcs;
}

// One extraction run through the stub's decoder: set up the dictionary once,
// then every entry chunk by chunk with its CRC, as the stub does, its packed
// bytes coming from memory as the others' do. `asBuilt` decodes each entry
// as the builder packs it by default (stored, LZ77 or method 2), `method1` as
// it packs it with `--method 1`, `level9` as the level-9 LZ77 stream, which
// times the Huffman loop alone.
enum class Packing { asBuilt, method1, level9 };

void OurDecodeRun(const std::vector<Entry>& entries, const std::vector<u32>& crcs, Packing packing) {
  static uint8_t chunk[kChunkSize];
  static TDecoder decoder;
  BeginDecoding(decoder, kMaxLzDictExponent);
  for (size_t i = 0; i < entries.size(); i++) {
    const Entry& e = entries[i];
    const Bytes& packed = packing == Packing::asBuilt ? e.asBuilt : packing == Packing::method1 ? e.method1 : e.packed9;
    u8 method = packing == Packing::asBuilt ? e.asBuiltMethod
                : packing == Packing::method1 ? e.method1Method
                                              : kMethodLz;
    MemorySource source(packed.data(), packed.size());
    StartFile(decoder, method, e.data.size(), &source);
    size_t got = 0;
    const u8* bytes;
    for (i32 n; (n = DecodeChunk(decoder, chunk, kChunkSize, &bytes)) > 0;) got += (size_t)n;
    if (got != e.data.size() || decoder.FileCrcReg != crcs[i] || decoder.Error) {
      std::fprintf(stderr, "decoding failed: %s\n", e.path.c_str());
      std::exit(1);
    }
  }
  EndDecoding(decoder);
}

// zlib's inflate with the same duties: one stream set up per run, the gzip
// wrapper so that it checks a CRC-32 of every entry, output to memory.
void ZlibDecodeRun(const std::vector<Entry>& entries, Bytes& out) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  for (const Entry& e : entries) {
    inflateReset(&z);
    z.next_in = (Bytef*)e.gzipped.data();
    z.avail_in = (uInt)e.gzipped.size();
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.total_out != e.data.size()) {
      std::fprintf(stderr, "inflate failed: %s\n", e.path.c_str());
      std::exit(1);
    }
  }
  inflateEnd(&z);
}

// libdeflate on the same gzip data, checking the same CRC-32.
void LibdeflateDecodeRun(const std::vector<Entry>& entries, Bytes& out) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (const Entry& e : entries) {
    size_t got = 0;
    if (libdeflate_gzip_decompress(d, e.gzipped.data(), e.gzipped.size(), out.data(), out.size(), &got) !=
            LIBDEFLATE_SUCCESS ||
        got != e.data.size()) {
      std::fprintf(stderr, "libdeflate failed: %s\n", e.path.c_str());
      std::exit(1);
    }
  }
  libdeflate_free_decompressor(d);
}

void ZstdDecodeRun(const std::vector<Entry>& entries, Bytes& out) {
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  for (const Entry& e : entries)
    if (ZSTD_decompressDCtx(dctx, out.data(), out.size(), e.zstd19.data(), e.zstd19.size()) !=
        e.data.size()) {
      std::fprintf(stderr, "zstd failed: %s\n", e.path.c_str());
      std::exit(1);
    }
  ZSTD_freeDCtx(dctx);
}

// Runs every decoder once per round, in turn, for at least five rounds and
// until minSeconds have passed per decoder; returns each one's fastest
// round, the one least disturbed by the neighbours on a shared machine.
// Taking turns gives every decoder the same share of quiet and busy moments.
std::vector<double> TimedInTurn(const std::vector<std::function<void()>>& decoders, double minSeconds) {
  std::vector<double> best(decoders.size(), 1e30);
  auto start = Clock::now();
  for (int round = 0; round < 5 || Seconds(start) < minSeconds * (double)decoders.size(); round++) {
    for (size_t k = 0; k < decoders.size(); k++) {
      auto run = Clock::now();
      decoders[k]();
      best[k] = std::min(best[k], Seconds(run));
    }
  }
  return best;
}

struct Options {
  bool quick = false;
  bool decodeOnly = false;  // level 9 only, no other packers' sizes
  fs::path cache;           // where level-9 packings are kept between runs
};

// Level 9 is slow; with a cache its output is reused while the source file
// is older than the cached packing.
Bytes PackLevel9(const Entry& e, const fs::path& corpus, const Options& options, double& seconds) {
  fs::path cached;
  if (!options.cache.empty()) {
    cached = options.cache / (fs::relative(e.path, corpus).string() + ".qx9");
    std::error_code ec;
    if (fs::exists(cached, ec) && fs::last_write_time(cached) >= fs::last_write_time(e.path))
      return ReadFile(cached);
  }
  CompressOptions level;
  level.level = 9;
  auto start = Clock::now();
  Bytes packed = CompressLz(e.data.data(), 0, e.data.size(), level);
  seconds += Seconds(start);
  if (!cached.empty()) {
    fs::create_directories(cached.parent_path());
    WriteFile(cached, packed);
  }
  return packed;
}

// The entry as `quorvix build` writes it at the default level 6 with the given
// method setting (`auto`: LZ77 or method 2, whichever is smallest; `1`: plain
// LZ77), stored under the archive writer's own rule. Cached like level 9 under
// the given extension, the method in the first byte.
Bytes PackAtLevel6(const Entry& e, const fs::path& corpus, const Options& options, int methodSetting,
                   const char* extension, u8& method) {
  fs::path cached;
  if (!options.cache.empty()) {
    cached = options.cache / (fs::relative(e.path, corpus).string() + extension);
    std::error_code ec;
    if (fs::exists(cached, ec) && fs::last_write_time(cached) >= fs::last_write_time(e.path)) {
      Bytes bytes = ReadFile(cached);
      if (!bytes.empty()) {
        method = bytes[0];
        bytes.erase(bytes.begin());
        return bytes;
      }
    }
  }
  bool allowModes = methodSetting == kMethodAuto;
  PackedEntry packed = CompressEntry(e.data.data(), 0, e.data.size(), CompressOptions{}, allowModes);
  Bytes result;
  if (!KeepsPacked(methodSetting, e.data.size(), packed.packed.size())) {
    method = kMethodStored;
    result = e.data;
  } else {
    method = (u8)packed.method;
    result.swap(packed.packed);
  }
  if (!cached.empty()) {
    Bytes file(result.size() + 1, method);
    std::copy(result.begin(), result.end(), file.begin() + 1);
    fs::create_directories(cached.parent_path());
    WriteFile(cached, file);
  }
  return result;
}

// What an installation decodes: the default packing.
Bytes PackAsBuilt(const Entry& e, const fs::path& corpus, const Options& options, u8& method) {
  return PackAtLevel6(e, corpus, options, kMethodAuto, ".qxd", method);
}

// Its like-for-like partner in the decoding speeds: `quorvix build --method 1`.
Bytes PackMethod1(const Entry& e, const fs::path& corpus, const Options& options, u8& method) {
  return PackAtLevel6(e, corpus, options, kMethodLz, ".qx1", method);
}

Row Measure(const std::string& category, std::vector<Entry>& entries, const fs::path& corpus,
            const Options& options) {
  Row row;
  row.files = entries.size();
  for (Entry& e : entries) {
    row.original += e.data.size();
    for (int k = 0; k < 3; k++) {
      if (kOurLevels[k] == 9) {
        e.packed9 = PackLevel9(e, corpus, options, row.encodeSeconds[k]);
        row.ours[k] += e.packed9.size();
        continue;
      }
      if (options.decodeOnly) continue;
      CompressOptions level;
      level.level = kOurLevels[k];
      auto start = Clock::now();
      Bytes packed = CompressLz(e.data.data(), 0, e.data.size(), level);
      row.encodeSeconds[k] += Seconds(start);
      row.ours[k] += packed.size();
    }
    e.asBuilt = PackAsBuilt(e, corpus, options, e.asBuiltMethod);
    e.method1 = PackMethod1(e, corpus, options, e.method1Method);
    e.gzipped = Gzip(e.data);
    row.gzip += e.gzipped.size();
    e.zstd19 = Zstd(e.data, 19);
    row.zstd += e.zstd19.size();
    if (!options.quick && !options.decodeOnly) row.xz += XzSize(e.path);
    std::fprintf(stderr, ".");
  }
  std::fprintf(stderr, " %s\n", category.c_str());

  // Everything a run does not do once per run stays outside the timing.
  std::vector<u32> crcs = ExpectedCrcs(entries);
  size_t largest = 0;
  for (const Entry& e : entries) largest = std::max(largest, e.data.size());
  Bytes out(largest);

  double mb = row.original / 1e6, minSeconds = options.quick ? 0.3 : 1.0;
  std::vector<double> seconds = TimedInTurn({[&] { OurDecodeRun(entries, crcs, Packing::asBuilt); },
                                             [&] { OurDecodeRun(entries, crcs, Packing::level9); },
                                             [&] { ZlibDecodeRun(entries, out); },
                                             [&] { LibdeflateDecodeRun(entries, out); },
                                             [&] { ZstdDecodeRun(entries, out); },
                                             [&] { OurDecodeRun(entries, crcs, Packing::method1); }},
                                            minSeconds);
  row.decodeOurs = mb / seconds[0];
  row.decodeOursMethod1 = mb / seconds[1];
  row.decodeZlib = mb / seconds[2];
  row.decodeLibdeflate = mb / seconds[3];
  row.decodeZstd = mb / seconds[4];
  row.decodeOursPlain = mb / seconds[5];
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
  total.decodeOursMethod1 += mb / r.decodeOursMethod1;
  total.decodeOursPlain += mb / r.decodeOursPlain;
  total.decodeZlib += mb / r.decodeZlib;
  total.decodeZstd += mb / r.decodeZstd;
  total.decodeLibdeflate += mb / r.decodeLibdeflate;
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
  // Unpacking: "ours" as the builder packs by default, "method 1" as it packs
  // with `--method 1` at the same level (what method 2 costs, like for like),
  // "LZ77 -9" every file through the Huffman loop; zlib and libdeflate on the
  // gzip -9 data.
  std::printf("| category | pack -1 | pack -6 | pack -9 | unpack ours | unpack ours method 1 | unpack ours LZ77 -9 | unpack zlib | unpack libdeflate | unpack zstd | ours / zlib | LZ77 -9 / zlib | ours / libdeflate | LZ77 -9 / libdeflate | ours / method 1 |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const auto& [name, r] : rows) {
    double mb = r.original / 1e6;
    // Packings not done (or all taken from the cache) show as "-".
    auto pack = [&](int k) {
      return r.encodeSeconds[k] > 0 ? fmt::format("{:.2f}", mb / r.encodeSeconds[k]) : std::string("-");
    };
    std::printf("| %s | %s | %s | %s | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.2f | %.2f | %.2f | %.2f | %.2f |\n",
                name.c_str(), pack(0).c_str(), pack(1).c_str(), pack(2).c_str(), r.decodeOurs, r.decodeOursPlain,
                r.decodeOursMethod1, r.decodeZlib, r.decodeLibdeflate, r.decodeZstd, r.decodeOurs / r.decodeZlib,
                r.decodeOursMethod1 / r.decodeZlib, r.decodeOurs / r.decodeLibdeflate,
                r.decodeOursMethod1 / r.decodeLibdeflate, r.decodeOurs / r.decodeOursPlain);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR [--quick] [--decode] [--cache DIR]\n", argv[0]);
    return 2;
  }
  fs::path corpus = argv[1];
  BuildCrcTable();
  Options options;
  for (int i = 2; i < argc; i++) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      options.quick = true;
    } else if (std::strcmp(argv[i], "--decode") == 0) {
      options.decodeOnly = true;
    } else if (std::strcmp(argv[i], "--cache") == 0 && i + 1 < argc) {
      options.cache = argv[++i];
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }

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
    Row row = Measure(category, entries, corpus, options);
    Add(total, row);
    rows.push_back({category, row});
  }
  if (rows.empty()) {
    std::fprintf(stderr, "no corpus in %s\n", corpus.c_str());
    return 1;
  }
  double mb = total.original / 1e6;
  total.decodeOurs = mb / total.decodeOurs;
  total.decodeOursMethod1 = mb / total.decodeOursMethod1;
  total.decodeOursPlain = mb / total.decodeOursPlain;
  total.decodeZlib = mb / total.decodeZlib;
  total.decodeZstd = mb / total.decodeZstd;
  total.decodeLibdeflate = mb / total.decodeLibdeflate;
  rows.push_back({"total", total});
  PrintTables(rows);
  return 0;
}
