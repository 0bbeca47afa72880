// The entry in Windows' list of installed programs: a key named after the
// product under the uninstall branch of HKEY_LOCAL_MACHINE, with the name the
// list shows and the command that removes the product.
#pragma once
#include "common/text.h"
#include "common/types.h"

class PostInstallHost;
struct TSetupRec;

// The uninstall branch, below HKEY_LOCAL_MACHINE.
extern const char kUninstallBranch[];

// True when the key of this product name lies below the uninstall branch: the
// name is not empty and has no empty part (no "\" at either end, no "\\"). An
// empty name would make the registration write into the branch itself.
bool IsUsableUninstallKeyName(const Text& productName);

// The uninstall command made absolute: a command whose program has no drive
// ("C:") or server ("\\server") is placed in the destination folder, or in
// the folder the folder map gives its program, and the program is quoted when
// it holds a space. A command with a drive or server is kept as written.
Text AbsoluteUninstallCommand(const Text& command, const Text& destination);

// The extra texts of the installed-programs entry travel in the settings'
// first reserved text as "name=value" lines; only known names are read:
// DisplayVersion, Publisher, URLInfoAbout and QuietUninstallString (a command
// made absolute like the uninstall command). Empty when absent.
Text InstalledListValue(const Text& reservedText, const char* name);
Text InstalledListText(const Text& name, const Text& value);

// The name of the product's key below the uninstall branch: the product's
// identity when the package has one (it stays the same from version to
// version, so an upgrade writes the same key), else the product name.
Text UninstallKeyName(const TSetupRec& settings);

// The folder of an earlier installation of this product: the InstallLocation
// of its key, read when the package names its product by an identity (our
// builder's packages; another producer's packages keep their DefaultDir).
// Empty when there is none.
Text EarlierInstallFolder(const TSetupRec& settings);

// Writes the product's uninstall key (DisplayName, UninstallString; then
// DisplayIcon, InstallLocation, the values of the reserved text, EstimatedSize,
// NoModify, NoRepair, and the keys the registry entries write) and logs it in
// the "Uninstall" section. Does nothing without an uninstall command or with a
// key name that is not usable. False when the key or its first
// two values could not be written (the rest is then left out).
// installedBytes: the unpacked size of the archive, 0 when unknown.
bool RegisterUninstall(PostInstallHost& host, const TSetupRec& settings, const Text& destination,
                       u64 installedBytes);
