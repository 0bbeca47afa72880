// The steps of one extraction run, shared by its source files.
#pragma once
#include "common/text.h"
#include "extract/extract_host.h"

// How an entry ends: go on with the next header, leave the run at once (no
// final report), or end the loop and give the final report.
enum EntryOutcome { NextEntry, LeaveRun, EndLoop };

// Writes the current file entry to path (steps: create, decode, check, date).
EntryOutcome WriteFileEntry(ExtractHost& host, const Text& path);
// The decision for a file that exists at path: true = replace it.
bool DecideAboutExistingFile(ExtractHost& host, const Text& path);
// Reports ErrorCode after a file with the per-file message table.
void ReportFileError(ExtractHost& host, const Text& path);
// Skips the current entry in a solid archive, where the next entries need it.
void PassOverEntry();
