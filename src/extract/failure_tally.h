// Why files failed in a run, so that the final report says what happened
// instead of calling every failure a CRC failure.
#pragma once
#include "common/text.h"
#include "common/types.h"

class ExtractHost;

enum FailureKind {
  FailCrc,           // decoded, but the check value differs
  FailSize,          // decoded to a size other than the header's
  FailUnsafeName,    // the name would lead outside its folder
  FailNameTooLong,   // the path is too long for the system
  FailMethod,        // compression method not supported (code 132)
  FailEncrypted,     // encrypted and no password (code 131)
  FailVolume,        // the next volume is missing (code 3)
  FailDamaged,       // the archive is damaged or shorter than announced (code 6)
  FailCreate,        // the file could not be created
  FailWrite,         // writing or closing the file failed (code 7)
  FailFolder,        // its folder could not be created
  FailLink,          // a folder on its path is a link (it would lead elsewhere)
  FailDuplicate,     // an earlier entry had the same name
  FailRestart,       // in use, and its replacement at the next restart could not be scheduled
  FailOther,         // any other code
  kFailureKinds
};

// The kind of failure an ErrorCode left after a file stands for.
FailureKind FailureOfError(u16 code);
// The final report's text: the stub's CRC message when every failure was one,
// else a line per kind ("2 unsafe name refused").
Text FailureSummary(ExtractHost& host, u32 failedFiles, const u32 (&failuresOf)[kFailureKinds]);
