// Entry names as the archive gives them, turned into names below a folder.
#pragma once
#include "common/text.h"

// The names a run gives a file beside its target while it installs it: the
// checked new version, and the old version kept until the run ends. The
// uninstaller knows them too, to clean up after a run cut short.
extern const char kNewFileSuffix[];  // ".qxnew"
extern const char kBackupSuffix[];   // ".qxold"
const i32 kReservedSuffixLength = 6;

// Without check box 401 the name loses its folders: the part after its last
// "\" or ":".
Text NameWithoutFolders(const Text& name);  // drops FolderPartLength (common/path_text.h)
// "C:\app\x.dll" is installed as "app\x.dll": a name of four or more
// characters that starts with a drive letter and ":" loses the drive and the
// separator after it ("x:stream" becomes "stream").
Text NameWithoutDrive(const Text& name);
i32 DrivePartLength(const Text& name);  // the characters it drops

// True when the name stays inside the folder it is appended to: it is not
// rooted ("\x", "\\server\share", "/x"), holds no ":" (drive-relative names,
// alternate data streams), no component made only of dots and spaces other
// than "." (such as ".." or "..."), no component that ends in a dot or a
// space (Windows drops them: "a." would be "a"), and no component that is a
// device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, CLOCK$, COM0-COM9,
// LPT0-LPT9, the superscript ports, with or without an extension). "/" and
// "\" both separate components.
bool IsSafeEntryName(const Text& name);
