/*
 * Packs the project's background and wizard pictures into a small compressed archive held in
 * memory and returns its bytes, or nothing when neither picture is set. WritePictureArchive opens
 * an ArchiveWriter over a string stream and calls AddPicture once per set picture, background
 * first. Each entry takes the converted bitmap, or the file's own bytes when none was made, with
 * the source file's time and attributes.
 */
#include "builder/package/picture_archive.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "builder/archive/archive_writer.h"
#include "builder/archive/file_meta.h"
#include "builder/util/failure.h"

namespace fs = std::filesystem;

namespace {

void AddPicture(ArchiveWriter& writer, const fs::path& path, std::vector<u8> bytes, const char* entryName) {
  if (bytes.empty()) {  // not converted: the file as it is
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path.string(), "pictures", "cannot read the picture", "check the path");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  FileMeta meta = ReadFileMeta(path);
  EntryInfo entry;
  entry.name = entryName;  // the names the stub looks for
  entry.dosTime = meta.dosTime;
  entry.attributes = meta.attributes;
  writer.AddBytes(entry, bytes);
}

}  // namespace

std::vector<u8> WritePictureArchive(const Project& project) {
  // With both pictures unset there is no archive at all, not an empty one, so the package carries
  // no picture block.
  if (project.backgroundPicture.empty() && project.dialogPicture.empty()) return {};
  std::ostringstream out(std::ios::binary);
  ArchiveOptions options;
  options.method = 1;
  options.level = 9;
  options.pictureArchive = true;
  ArchiveWriter writer(out, options);
  if (!project.backgroundPicture.empty())
    AddPicture(writer, project.backgroundPicture, project.backgroundBitmap, "backgnd.bmp");
  if (!project.dialogPicture.empty()) AddPicture(writer, project.dialogPicture, project.dialogBitmap, "dialog.bmp");
  std::string bytes = out.str();
  return std::vector<u8>(bytes.begin(), bytes.end());
}
