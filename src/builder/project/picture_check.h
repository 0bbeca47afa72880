// The stub loads pictures only from Windows bitmap files with a
// BITMAPINFOHEADER; anything else would be silently dropped on the target.
#pragma once
#include <filesystem>
#include <string>

// Empty when the file is such a bitmap, else what is wrong with it.
std::string BitmapProblem(const std::filesystem::path& path);
