// Where the builder finds the stub (setup.exe, with uninstall.exe beside it)
// when neither --stub nor the project's stub key names one: nothing is
// compiled in, so an installed builder, a release archive and the build tree
// each find their own.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The environment variable naming the folder of setup.exe and uninstall.exe.
extern const char kStubFolderVariable[];

// The folder of the running builder (empty when the system does not say).
std::filesystem::path BuilderFolder();

// The folders looked in, in order. variable: the environment variable's value
// (nullptr: unset); when set it is the only folder, so that a mistyped
// override is an error rather than a quiet fall-back. Otherwise: beside the
// builder (a Windows release), ../share/quorvix (an installed builder),
// ../i686 (the native build tree beside the i686 one).
std::vector<std::filesystem::path> StubFolders(const std::filesystem::path& builderFolder, const char* variable);

// setup.exe in the first of the folders that has one; fails naming the
// folders looked in when none has.
std::filesystem::path FindStub(const std::vector<std::filesystem::path>& folders);

// FindStub over this process's folders.
std::filesystem::path DefaultStub();
