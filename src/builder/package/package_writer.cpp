#include "builder/package/package_writer.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "archive/header_layout.h"
#include "builder/archive/payload.h"
#include "builder/package/data_block_writer.h"
#include "builder/package/picture_archive.h"
#include "builder/package/uninstaller_entry.h"
#include "builder/util/codepage.h"
#include "builder/util/failure.h"
#include "builder/util/progress_bar.h"
#include "startup/data_block_layout.h"

namespace fs = std::filesystem;

namespace {

// The stub searches its main header only this far into its file.
const u64 kMainHeaderSearchLimit = kSearchLimit;
const u64 kMainHeaderMarkerEnd = kMarkerOffset + kMarkerSize;

bool ContainsSignatureAnyCase(const std::vector<u8>& bytes) {
  const size_t n = DataBlock::kSignatureLength;
  for (size_t i = 0; i + n <= bytes.size(); i++) {
    size_t k = 0;
    while (k < n && std::tolower(bytes[i + k]) == std::tolower((u8)kDataBlockSignature[k])) k++;
    if (k == n) return true;
  }
  return false;
}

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
  explicit TempFile(const fs::path& target) : path_(target) { path_ += ".partial"; }
  ~TempFile() {
    std::error_code ec;
    if (!committed_) fs::remove(path_, ec);
  }
  const fs::path& Path() const { return path_; }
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

}  // namespace

std::vector<u8> LoadStub(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path.string(), "stub", "cannot open the stub", "build it with ./run build, or pass --stub PATH");
  std::stringstream content;
  content << in.rdbuf();
  std::string bytes = content.str();
  std::vector<u8> stub(bytes.begin(), bytes.end());
  if (stub.size() + DataBlock::kSignatureLength > (size_t)DataBlock::kSearchLimit)
    Fail(path.string(), "stub", fmt::format("the stub has {} bytes, too many", stub.size()),
         fmt::format("the data block must start within the first {} bytes, so the stub must be smaller",
                     DataBlock::kSearchLimit));
  if (ContainsSignatureAnyCase(stub))
    Fail(path.string(), "stub", "the stub already contains a data block signature",
         "use a bare setup.exe, not a package");
  return stub;
}

fs::path BuilderFolder;

fs::path DefaultStub() {
  fs::path stub = fs::u8path(QX_STUB_DEFAULT);
  if (stub.is_relative() && !fs::exists(stub) && !BuilderFolder.empty()) return BuilderFolder / stub;
  return stub;
}

fs::path DefaultOutput(const Project& project) {
  fs::path out = project.projectFile;
  return out.replace_extension(".exe");
}

PackageSummary WritePackage(const Project& project, const PackageOptions& options) {
  PackageSummary summary;
  summary.output = project.output.empty() ? DefaultOutput(project) : project.output;
  if (IsInside(summary.output, project.filesDir))
    Fail(summary.output.string(), "output", "the package would be written into the payload folder",
         "write it somewhere else with -o");

  fs::path stubPath = project.stub.empty() ? DefaultStub() : project.stub;
  std::error_code ec;
  if (fs::equivalent(summary.output, stubPath, ec) || fs::equivalent(summary.output, project.projectFile, ec))
    Fail(summary.output.string(), "output", "the package would replace its own stub or project file",
         "write it somewhere else with -o");
  std::vector<u8> stub = LoadStub(stubPath);
  std::vector<PayloadEntry> entries = ScanPayload(project.filesDir, OemCodePageFor(project.codePage));
  std::vector<u8> pictures = WritePictureArchive(project);
  TSetupRec settings = project.settings;
  if (project.uninstaller) AddUninstaller(entries, UninstallerBesideStub(stubPath), project.projectFile, settings);
  settings.PictureArchive = (i32)pictures.size();
  std::vector<u8> block = WriteDataBlock(settings, project.layout);

  summary.stubSize = stub.size();
  summary.blockLength = block.size();
  summary.pictureBytes = pictures.size();
  summary.archiveStart = stub.size() + block.size() + pictures.size();
  if (summary.archiveStart + kMainHeaderMarkerEnd > kMainHeaderSearchLimit)
    Fail(project.projectFile.string(), "settings",
         fmt::format("stub, data block and pictures take {} bytes; the stub finds its archive only within "
                     "the first {}",
                     summary.archiveStart, kMainHeaderSearchLimit),
         "use smaller pictures (fewer colours, plain areas), or shorten AgreementText");

  u64 total = 0;
  for (const PayloadEntry& e : entries) total += e.size;
  ProgressBar bar(options.showProgress, total);

  TempFile temp(summary.output);
  {
    std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
    if (!out) Fail(temp.Path().string(), "", "cannot create the output file", "check the folder exists and is writable");
    out.write((const char*)stub.data(), (std::streamsize)stub.size());
    out.write((const char*)block.data(), (std::streamsize)block.size());
    out.write((const char*)pictures.data(), (std::streamsize)pictures.size());
    ArchiveOptions archive;
    archive.method = project.method;
    archive.level = project.level;
    archive.solid = project.solid;
    archive.narrowHeaders = options.narrowHeaders;
    ArchiveWriter writer(out, archive);
    for (const PayloadEntry& e : entries) {
      bar.SetLabel(e.displayName);
      if (e.folder) {
        writer.AddFolder(e.info);
        summary.folders++;
      } else {
        writer.AddFile(e.info, e.source, [&](u64 n) { bar.Advance(n); });
        summary.files++;
        summary.payloadBytes += e.size;
      }
    }
    out.flush();
    if (!out) Fail(temp.Path().string(), "", "cannot write the package", "check the free space");
    summary.packageSize = (u64)out.tellp();
  }
  bar.Finish();
  temp.CommitAs(summary.output);
  return summary;
}
