// The steps of an installation once the user chose Next: the uninstall log,
// the extraction under the progress dialog, the post-install steps and the
// post-install command. Each takes what it needs and returns what the next
// one needs; the script (setup_main.cpp) calls them in order.
#pragma once
#include <windows.h>

#include "archive/archive_reader.h"
#include "common/text.h"
#include "extract/extraction.h"

// Starts the uninstall log in the destination when the package names an
// uninstall program; a log that cannot be started turns itself off and the
// installation goes on.
void StartUninstallLog(const Text& destination);

struct TExtractionOutcome {
  ExtractResult Result;
  // The run ended as cancelled: Cancel in the progress dialog, a password or
  // next-volume question cancelled.
  bool Cancelled;
};

// Extracts the package read by reader with the options, under the progress
// dialog owned by owner; the reader's VolumePath names the package again
// afterwards.
TExtractionOutcome ExtractUnderProgress(HWND owner, TArchiveReader& reader, const ExtractOptions& options,
                                        bool keepFolders);

// The program group, the uninstall registration and the registry entries,
// under the please-wait window; the uninstall log is written at the end.
// totalSize: the installed bytes (the registration's estimated size). Every
// step runs; false (the user has been told) when something could not be
// written.
bool RunPostInstallSteps(HWND owner, const Text& destination, u64 totalSize);
// The post-install command, its macros expanded against the destination.
void RunPostInstallCommand(HWND owner, const Text& destination);
