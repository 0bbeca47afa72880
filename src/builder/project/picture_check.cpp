#include "builder/project/picture_check.h"

#include <fstream>

#include <fmt/format.h>

#include "common/types.h"

std::string BitmapProblem(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fmt::format("cannot read \"{}\"", path.string());
  u8 head[18] = {};
  in.read((char*)head, sizeof head);
  if (in.gcount() < (std::streamsize)sizeof head || head[0] != 'B' || head[1] != 'M')
    return fmt::format("\"{}\" is not a BMP file", path.string());
  u32 headerSize = GetLe32(head + 14);
  if (headerSize != 40)
    return fmt::format("\"{}\" has a {}-byte bitmap header; the installer reads only the 40-byte one",
                       path.string(), headerSize);
  return "";
}
