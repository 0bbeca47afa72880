/*
 * Finds setup.exe for a build when nothing names it. It looks only in the folder named by the
 * environment variable, or else in a fixed list of folders relative to the running builder.
 * DefaultStub chains BuilderFolder, StubFolders and FindStub, and FindStub fails the build,
 * listing every folder it tried.
 */
#include "builder/package/stub_location.h"

#include <cstdlib>

#include "builder/util/failure.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

const char kStubFolderVariable[] = "QUORVIX_STUB_DIR";

namespace {

const char kStubName[] = "setup.exe";

}  // namespace

fs::path BuilderFolder() {
  std::error_code ec;
#ifdef _WIN32
  wchar_t name[32768];
  DWORD n = GetModuleFileNameW(nullptr, name, sizeof name / sizeof name[0]);
  // Zero means failure, and a count equal to the buffer size means the name was cut short. Either
  // gives an empty folder, for which StubFolders returns no folders.
  if (n == 0 || n >= sizeof name / sizeof name[0]) return {};
  return fs::path(std::wstring(name, n)).parent_path();
#else
  // On other systems /proc/self/exe links to the running program; when it cannot be read, the
  // folder is empty.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
#endif
}

std::vector<fs::path> StubFolders(const fs::path& builderFolder, const char* variable) {
  if (variable) return {fs::u8path(variable)};
  if (builderFolder.empty()) return {};
  return {builderFolder, (builderFolder / ".." / "share" / "quorvix").lexically_normal(),
          (builderFolder / ".." / "i686").lexically_normal()};
}

fs::path FindStub(const std::vector<fs::path>& folders) {
  std::error_code ec;
  for (const fs::path& folder : folders)
    if (fs::is_regular_file(folder / kStubName, ec)) return folder / kStubName;
  std::string looked;
  for (const fs::path& folder : folders) looked += (looked.empty() ? "" : ", ") + folder.string();
  Fail("", "stub", "no setup.exe found (looked in " + (looked.empty() ? std::string("no folder") : looked) + ")",
       std::string("pass --stub PATH, set stub in the project file or ") + kStubFolderVariable +
           " to the folder of setup.exe and uninstall.exe, or build the stubs with ./run build");
}

fs::path DefaultStub() { return FindStub(StubFolders(BuilderFolder(), std::getenv(kStubFolderVariable))); }
