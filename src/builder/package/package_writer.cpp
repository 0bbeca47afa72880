/*
 * Builds a package by writing the checked stub, the data block and the picture archive, then
 * streaming the payload through an ArchiveWriter into a temporary file beside the output.
 * WritePackage sets the order: it checks paths and sizes, may sign a copy of the uninstaller,
 * packs entries in parallel or one by one, and then either signs and renames the single file or
 * hands it to SplitIntoVolumes. Volumes are cut from the finished file at planned boundaries and
 * written last to first, so each can carry its successor's SHA-256. TempFile deletes its file on
 * destruction unless CommitAs has renamed it.
 */
#include "builder/package/package_writer.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "archive/archive_end.h"
#include "archive/header_layout.h"
#include "archive/volumes.h"
#include "builder/archive/payload.h"
#include "builder/archive/solid_order.h"
#include "builder/package/data_block_writer.h"
#include "builder/package/parallel_packing.h"
#include "builder/package/picture_archive.h"
#include "builder/package/sign_package.h"
#include "builder/package/stub_location.h"
#include "builder/package/uninstaller_entry.h"
#include "builder/package/volume_split.h"
#include "builder/util/codepage.h"
#include "builder/util/entry_name_pages.h"
#include "builder/util/failure.h"
#include "builder/util/progress_bar.h"
#include "common/sha256.h"
#include "startup/data_block_layout.h"

namespace fs = std::filesystem;

namespace {

// The stub searches its main header only this far into its file.
const u64 kMainHeaderSearchLimit = kSearchLimit;
// The main header's marker must end within the search limit, so WritePackage checks where this end
// falls against kMainHeaderSearchLimit.
const u64 kMainHeaderMarkerEnd = kMarkerOffset + kMarkerSize;

// Compares the first kSignatureLength characters at every byte offset, ignoring letter case, so a
// stub holding the signature in any case is found.
bool ContainsSignatureAnyCase(const std::vector<u8>& bytes) {
  const size_t n = DataBlock::kSignatureLength;
  for (size_t i = 0; i + n <= bytes.size(); i++) {
    size_t k = 0;
    while (k < n && std::tolower(bytes[i + k]) == std::tolower((u8)kDataBlockSignature[k])) k++;
    if (k == n) return true;
  }
  return false;
}

// Both paths are made canonical first, so "files/../files/x" counts as inside "files". The result
// is true when every component of folder matches the start of path, which includes path equal to
// folder.
bool IsInside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec), f = fs::weakly_canonical(folder, ec);
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi)
    if (pi == p.end() || *pi != *fi) return false;
  return true;
}

class TempFile {
 public:
  // The temporary name is the target with ".partial" appended, so it lies in the same folder as
  // the target.
  explicit TempFile(const fs::path& target) : path_(target) { path_ += ".partial"; }
  ~TempFile() {
    std::error_code ec;
    if (!committed_) fs::remove(path_, ec);
  }
  const fs::path& Path() const { return path_; }
  // If the first rename fails, the target is removed and the rename retried; committed_ keeps the
  // destructor from deleting the renamed file.
  void CommitAs(const fs::path& target) {
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) {  // Windows will not rename over an existing file
      fs::remove(target, ec);
      fs::rename(path_, target, ec);
    }
    if (ec) Fail(target.string(), "", "cannot replace the file: " + ec.message(), "is it open in another program?");
    committed_ = true;
  }

 private:
  fs::path path_;
  bool committed_ = false;
};

// Copies count bytes starting at start, in 64 KiB pieces; a short read ends the loop with count
// still above zero, which is reported as a failure.
void CopyRange(std::ifstream& in, u64 start, u64 count, std::ostream& out) {
  in.seekg((std::streamoff)start);
  std::vector<char> piece(1 << 16);
  while (count > 0 && in) {
    size_t n = (size_t)std::min<u64>(count, piece.size());
    in.read(piece.data(), (std::streamsize)n);
    out.write(piece.data(), in.gcount());
    count -= (u64)in.gcount();
  }
  if (count > 0) Fail("", "", "reading the package back for its volumes failed", "check the disk");
}

// Cuts the package written whole into volumes of at most volumeSize bytes.
// Returns the volumes' paths, or just the package's when it fits in one.
std::vector<u8> FileSha256(const fs::path& file) {
  // Hashes the whole file in 64 KiB reads; the loop condition also takes the last, partial read,
  // where read fails but gcount is still positive.
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string(), "", "cannot read the volume back", "check the disk");
  TSha256 sha;
  Sha256Begin(sha);
  std::vector<char> buffer(1 << 16);
  while (in.read(buffer.data(), (std::streamsize)buffer.size()) || in.gcount() > 0)
    Sha256Add(sha, buffer.data(), (i32)in.gcount());
  u8 digest[kSha256Size];
  Sha256End(sha, digest);
  return std::vector<u8>(digest, digest + kSha256Size);
}

// Plans the volumes from the sizes the writer recorded, then cuts the whole file. Volume 1 starts
// with the first prefixLength bytes (stub, data block, pictures). Every volume gets a main header
// with its number, the count and its successor's hash. Each entry part gets its own file header,
// marked when the entry goes on and carrying its offset into the entry's data.
std::vector<fs::path> SplitIntoVolumes(const fs::path& whole, u64 prefixLength, const ArchiveWriter& writer,
                                       bool narrow, u64 volumeSize, const fs::path& output) {
  const std::vector<WrittenEntry>& entries = writer.Written();
  // Every volume announces the end block: one cut at an entry boundary then
  // ends its walk without it, whichever volume it is in.
  // Every volume's main header has the same size; its number and the count
  // are filled in once the plan is known.
  const u16 mainFlags = writer.MainFlags() | FlagMultiVolume;
  // This header, volume 1 of 1 with no hash, is encoded only for its size, which the plan reserves
  // in every volume.
  std::vector<u8> main = EncodeMainHeader(mainFlags, false, true, 1, 1);
  std::vector<u64> headerSizes, dataSizes;
  for (const WrittenEntry& e : entries) {
    // Header sizes come from re-encoding each entry's recorded fields with the same narrow setting
    // the writer used.
    headerSizes.push_back(EncodeFileHeader(e.fields, narrow).size());
    dataSizes.push_back(e.fields.packedSize);
    // Parts after the first carry a trailer after the name, so the name plus kPartTrailerSize must
    // fit in kMaxNameBytes; the message quotes at most 60 bytes of the name.
    if (e.fields.name.size() + kPartTrailerSize > ArchiveFormat::kMaxNameBytes)
      Fail(e.fields.name.substr(0, 60) + "...", "volume_size", "the entry name is too long for a volume set",
           fmt::format("names in a volume set may have at most {} bytes", ArchiveFormat::kMaxNameBytes - kPartTrailerSize));
  }
  // A volume must hold more than the prefix, a main header and an end block; this also keeps the
  // unsigned subtractions below from wrapping.
  if (volumeSize <= prefixLength + main.size() + kEndBlockSize)
    Fail(output.string(), "volume_size",
         fmt::format("a volume of {} bytes cannot hold the stub, its settings and pictures ({} bytes)", volumeSize,
                     prefixLength),
         "choose a larger volume_size");
  // Room for the end block in every volume keeps the plan simple: the last
  // volume is only known once planned.
  u64 reserved = main.size() + kEndBlockSize;
  // Volume 1's room excludes the prefix and later volumes get the full size; both leave out the
  // reserved header and end block. With volumeSize 1,000,000, a prefix of 200,000 and 100
  // reserved, volume 1 gets 799,900 bytes and the rest 999,900 each.
  VolumePlan plan = PlanVolumes(headerSizes, dataSizes, volumeSize - prefixLength - reserved, volumeSize - reserved,
                                kPartTrailerSize);
  // When the plan fits one volume, the package stays whole and WritePackage commits it as usual.
  if (plan.size() == 1) return {output};

  std::vector<fs::path> names = VolumeNames(output, plan.size());
  std::ifstream in(whole, std::ios::binary);
  if (!in) Fail(whole.string(), "", "cannot read the package back", "check the disk");
  // Each volume names the next by its hash, so they are written last first.
  std::vector<std::unique_ptr<TempFile>> temps(plan.size());
  std::vector<u8> nextHash;
  // k-- > 0 tests before decrementing, so the body sees k from plan.size()-1 down to 0.
  for (size_t k = plan.size(); k-- > 0;) {
    fs::path target = names[k];
    // Volume 1's temporary name gets ".first" before ".partial", so it cannot collide with the
    // whole package's temporary file if volume 1 takes the output's own name.
    temps[k] = std::make_unique<TempFile>(k == 0 ? fs::path(target.string() + ".first") : target);
    std::ofstream out(temps[k]->Path(), std::ios::binary | std::ios::trunc);
    if (!out) Fail(temps[k]->Path().string(), "", "cannot create the volume", "check the folder is writable");
    if (k == 0) CopyRange(in, 0, prefixLength, out);
    // The last volume, written first, has an empty nextHash and names no successor; each earlier
    // volume gets the SHA-256 of the one after it.
    main = EncodeMainHeader(mainFlags, false, true, (u16)(k + 1), (u16)plan.size(),
                            nextHash.empty() ? nullptr : nextHash.data());
    out.write((const char*)main.data(), (std::streamsize)main.size());
    u64 archiveSize = main.size();
    for (const VolumePart& part : plan[k]) {
      // Each part reuses the entry's recorded fields with packedSize set to the part's length,
      // FlagNextVolume when the entry goes on in the next volume, and an offset trailer when the
      // part does not begin at byte 0 of the entry's data.
      FileHeaderFields fields = entries[part.entry].fields;
      fields.packedSize = part.length;
      if (part.continues) fields.extraFlags |= FlagNextVolume;
      if (part.offset > 0) fields.afterName = PartTrailer(part.offset);
      std::vector<u8> header = EncodeFileHeader(fields, narrow);
      out.write((const char*)header.data(), (std::streamsize)header.size());
      CopyRange(in, entries[part.entry].dataStart + part.offset, part.length, out);
      archiveSize += header.size() + part.length;
    }
    // Only the last volume carries the end block, holding that volume's part count and its archive
    // size measured from its own main header.
    if (k + 1 == plan.size()) {
      std::vector<u8> end = EncodeEndBlock((u32)plan[k].size(), archiveSize);
      out.write((const char*)end.data(), (std::streamsize)end.size());
    }
    out.flush();
    if (!out) Fail(temps[k]->Path().string(), "", "cannot write the volume", "check the free space");
    out.close();
    // The hash is taken from the finished file on disk, and the next iteration (the previous
    // volume) writes it into its header.
    nextHash = FileSha256(temps[k]->Path());
  }
  // Renaming begins only after every volume is written and hashed; until then each exists only
  // under its temporary name.
  for (size_t k = 0; k < plan.size(); k++) temps[k]->CommitAs(names[k]);
  return names;
}

// `-o dist/setup.exe` in a fresh checkout: the folder is made, as a build
// tool's output folders are.
void CreateOutputFolder(const fs::path& output) {
  // An empty parent means a bare file name in the current folder, so there is nothing to create.
  fs::path folder = output.parent_path();
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return;
  fs::create_directories(folder, ec);
  if (ec) Fail(folder.string(), "output", "cannot create the output folder: " + ec.message(),
               "check the path and that the folder above it is writable");
}

// Names are stored in one OEM code page; a Windows of the same language with
// another one shows them differently.
std::vector<std::string> NameWarnings(const std::vector<PayloadEntry>& entries, const Project& project) {
  std::vector<std::string> stored;
  for (const PayloadEntry& e : entries) stored.push_back(e.info.name);
  // Names are compared in the project's page and its neighbour; with no difference there is no
  // warning.
  std::vector<std::string> differ = NamesThatDifferOnNeighbourPage(stored, project.codePage);
  if (differ.empty()) return {};
  std::string shown;
  // At most three names are quoted, then ", ..." when more differ; one name and several names are
  // worded differently.
  for (size_t i = 0; i < differ.size() && i < 3; i++) shown += (i ? ", \"" : "\"") + differ[i] + "\"";
  if (differ.size() > 3) shown += ", ...";
  int page = NamePageFor(project.codePage), neighbour = NeighbourOemCodePage(project.codePage);
  return {ErrorText(project.filesDir.string(), "",
                    fmt::format("{} stored in OEM code page {} and shown differently by a Windows that uses "
                                "code page {}",
                                differ.size() == 1 ? "the name " + shown + " is"
                                                   : fmt::format("{} names ({}) are", differ.size(), shown),
                                page, neighbour),
                    fmt::format("code page {} is Western Europe's, {} the United States'; names of plain ASCII "
                                "letters read the same everywhere",
                                page, neighbour))};
}

}  // namespace

std::vector<u8> LoadStub(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read into memory through a stringstream.
  if (!in) Fail(path.string(), "stub", "cannot open the stub", "build it with ./run build, or pass --stub PATH");
  std::stringstream content;
  content << in.rdbuf();
  std::string bytes = content.str();
  std::vector<u8> stub(bytes.begin(), bytes.end());
  // The data block begins with the signature right after the stub, so stub plus signature must fit
  // within kSearchLimit.
  if (stub.size() + DataBlock::kSignatureLength > (size_t)DataBlock::kSearchLimit)
    Fail(path.string(), "stub", fmt::format("the stub has {} bytes, too many", stub.size()),
         fmt::format("the data block must start within the first {} bytes, so the stub must be smaller",
                     DataBlock::kSearchLimit));
  // A stub that already contains the signature, in any letter case, would be a package and is
  // refused.
  if (ContainsSignatureAnyCase(stub))
    Fail(path.string(), "stub", "the stub already contains a data block signature",
         "use a bare setup.exe, not a package");
  return stub;
}

fs::path DefaultOutput(const Project& project) {
  fs::path out = project.projectFile;
  // The project file with its extension replaced, so setup.toml gives setup.exe beside it.
  return out.replace_extension(".exe");
}

PackageSummary WritePackage(const Project& project, const PackageOptions& options) {
  PackageSummary summary;
  summary.output = project.output.empty() ? DefaultOutput(project) : project.output;
  // A package written inside the payload folder would be picked up by the next scan of that
  // folder.
  if (IsInside(summary.output, project.filesDir))
    Fail(summary.output.string(), "output", "the package would be written into the payload folder",
         "write it somewhere else with -o");

  fs::path stubPath = project.stub.empty() ? DefaultStub() : project.stub;
  std::error_code ec;
  // fs::equivalent returns false when the output does not exist yet, so only an existing file that
  // is the stub or the project file stops the build.
  if (fs::equivalent(summary.output, stubPath, ec) || fs::equivalent(summary.output, project.projectFile, ec))
    Fail(summary.output.string(), "output", "the package would replace its own stub or project file",
         "write it somewhere else with -o");
  std::vector<u8> stub = LoadStub(stubPath);
  // Entry names are converted with the project's OEM code page, the same one NameWarnings checks.
  std::vector<PayloadEntry> entries = ScanPayload(project.filesDir, OemCodePageFor(project.codePage));
  summary.warnings = NameWarnings(entries, project);
  if (project.solid) OrderForSolidPacking(entries);
  std::vector<u8> pictures = WritePictureArchive(project);
  TSetupRec settings = project.settings;
  // A signed package carries a signed uninstaller: it asks for administrator
  // rights when the product is removed.
  fs::path uninstaller = UninstallerBesideStub(stubPath);
  std::unique_ptr<TempFile> signedUninstaller;
  // A signed copy is made only when an uninstaller is wanted, a sign command is set and the
  // uninstaller exists beside the stub. The copy lives in an uncommitted TempFile in the output
  // folder, so it is removed when WritePackage returns.
  if (project.uninstaller && !project.signCommand.empty() && fs::is_regular_file(uninstaller)) {
    signedUninstaller = std::make_unique<TempFile>(summary.output.parent_path() / kUninstallerName);
    SignUninstallerCopy(project, uninstaller, signedUninstaller->Path());
    uninstaller = signedUninstaller->Path();
  }
  if (project.uninstaller) AddUninstaller(entries, uninstaller, project.projectFile, settings);
  // PictureArchive is set to the picture archive's length and CodePage to the project's before
  // WriteDataBlock, so the block records both.
  settings.PictureArchive = (i32)pictures.size();
  settings.CodePage = (u16)project.codePage;  // the one every text and name was converted with
  std::vector<u8> block = WriteDataBlock(settings, project.layout);

  summary.stubSize = stub.size();
  summary.blockLength = block.size();
  summary.pictureBytes = pictures.size();
  // archiveStart is the main header's offset: a 100,000-byte stub, a 2,000-byte block and 30,000
  // bytes of pictures put it at 132,000.
  summary.archiveStart = stub.size() + block.size() + pictures.size();
  if (summary.archiveStart + kMainHeaderMarkerEnd > kMainHeaderSearchLimit)
    Fail(project.projectFile.string(), "settings",
         fmt::format("stub, data block and pictures take {} bytes; the stub finds its archive only within "
                     "the first {}",
                     summary.archiveStart, kMainHeaderSearchLimit),
         "use smaller pictures (fewer colours, plain areas), or shorten AgreementText");

  // Checked before anything is written, since SignPackage is only reached for a package in one
  // file.
  if (!project.signCommand.empty() && project.volumeSize > 0)
    Fail(project.signWhere, "sign", "a package in several volumes cannot be signed",
         "leave volume_size out to sign the package, or sign nothing");
  u64 total = 0;
  for (const PayloadEntry& e : entries) total += e.size;
  ProgressBar bar(options.showProgress, total);

  CreateOutputFolder(summary.output);
  // The package is built as output plus ".partial", and renamed only once complete and, if asked,
  // signed.
  TempFile temp(summary.output);
  {
    std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
    if (!out) Fail(temp.Path().string(), "", "cannot create the output file", "check the folder is writable");
    out.write((const char*)stub.data(), (std::streamsize)stub.size());
    out.write((const char*)block.data(), (std::streamsize)block.size());
    out.write((const char*)pictures.data(), (std::streamsize)pictures.size());
    ArchiveOptions archive;
    archive.method = project.method;
    archive.level = project.level;
    archive.solid = project.solid;
    // In solid mode matches are searched on another thread only when more than one packing thread
    // is available.
    archive.findMatchesAside = project.solid && PackingThreads() > 1;
    archive.narrowHeaders = options.narrowHeaders;
    std::unique_ptr<EntryCipher> cipher;
    if (!options.password.empty()) cipher.reset(new EntryCipher(options.password));
    archive.cipher = cipher.get();
    // The stub allocates one dictionary size for every volume set.
    if (project.volumeSize > 0) archive.dictExponent = std::min(archive.dictExponent, kVolumeSetDictExponent);
    // A cut shows as a missing end block. A volume set announces it in every
    // volume and carries it at the end of the last one (SplitIntoVolumes).
    archive.endBlock = true;
    ArchiveWriter writer(out, archive);
    auto counted = [&](const PayloadEntry& e) {
      if (e.folder) {
        summary.folders++;
      } else {
        summary.files++;
        summary.payloadBytes += e.size;
      }
    };
    // When entries are packed apart, workers pack ahead while this thread adds them in order, and
    // the bar advances by a file's whole size; a folder gets an empty PackedFile and is added with
    // AddFolder. Otherwise each file streams through AddFile and the bar moves as bytes are
    // written.
    if (writer.PacksEntriesApart()) {
      PackInOrder(
          entries.size(), PackingThreads(),
          [&](size_t i) { return entries[i].folder ? PackedFile{} : writer.PackFile(entries[i].info, entries[i].source); },
          [&](size_t i, PackedFile& file) {
            const PayloadEntry& e = entries[i];
            bar.SetLabel(e.displayName);
            if (e.folder) {
              writer.AddFolder(e.info);
            } else {
              writer.AddPacked(file);
              bar.Advance(e.size);
            }
            counted(e);
          });
    } else {
      for (const PayloadEntry& e : entries) {
        bar.SetLabel(e.displayName);
        if (e.folder)
          writer.AddFolder(e.info);
        else
          writer.AddFile(e.info, e.source, [&](u64 n) { bar.Advance(n); });
        counted(e);
      }
    }
    writer.Finish();
    out.flush();
    if (!out) Fail(temp.Path().string(), "", "cannot write the package", "check the free space");
    // tellp after flush gives the total bytes written, from the stub to the end block.
    summary.packageSize = (u64)out.tellp();
    out.close();
    // Splitting is attempted only when a volume size is set and the package exceeds it;
    // SplitIntoVolumes may still return just the output if its plan needs one volume.
    if (project.volumeSize > 0 && summary.packageSize > project.volumeSize)
      summary.volumes = SplitIntoVolumes(temp.Path(), summary.archiveStart, writer, options.narrowHeaders,
                                         project.volumeSize, summary.output);
  }
  bar.Finish();
  // For a volume set the size reported is the sum of the volume files; temp is never committed, so
  // its destructor removes the whole-package file.
  if (summary.volumes.size() > 1) {
    summary.packageSize = 0;
    for (const fs::path& v : summary.volumes) summary.packageSize += fs::file_size(v);
    return summary;  // the whole package's temporary file goes with temp
  }
  if (!project.signCommand.empty()) {
    // Signing changes the file, so its size is measured again afterwards.
    SignPackage(project, temp.Path());
    summary.packageSize = fs::file_size(temp.Path());
  }
  temp.CommitAs(summary.output);
  summary.volumes = {summary.output};
  return summary;
}
