/*
 * Tallies why a run's files failed and words the final report from the tally. CountFailure raises
 * both the total and one kind's count, FailureOfError sorts an archive error code into a kind, and
 * FailureSummary reads both counts back, so each failure must go through CountFailure once for its
 * line to appear.
 */
#include "extract/failure_tally.h"

#include "archive/error_code.h"
#include "common/message_format.h"
#include "common/resource_ids.h"
#include "extract/extract_host.h"
#include "extract/extract_steps.h"

namespace {

// Indexed by FailureKind, so the order of the texts must match the enum's.
const char* const kFailureTexts[kFailureKinds] = {
    "failed CRC validation",
    "decoded to a size other than the one stored",
    "unsafe name refused",
    "name too long",
    "unsupported compression method",
    "encrypted, no password given",
    "next volume missing",
    "damaged in the archive",
    "could not be created",
    "could not be written",
    "folder could not be created",
    "path through a link refused",
    "same name as an earlier file",
    "in use, could not be scheduled for the next restart",
    "other error",
};

}  // namespace

void CountFailure(ExtractResult& result, FailureKind kind) {
  result.FailedFiles += 1;
  result.FailuresOf[kind] += 1;
}

FailureKind FailureOfError(u16 code) {
  switch (code) {
    case kErrMissing: return FailVolume;
    case kErrRead: return FailDamaged;
    case kErrWrite: return FailWrite;
    case kErrNoPassword: return FailEncrypted;
    case kErrUnknownMethod: return FailMethod;
    default: return FailOther;
  }
}

Text FailureSummary(ExtractHost& host, u32 failedFiles, const u32 (&failuresOf)[kFailureKinds]) {
  // When the CRC count equals the total, every failure was a CRC failure and the stub's own
  // message is used instead of the list.
  if (failuresOf[FailCrc] == failedFiles) return host.LoadText(kStrCrcFailed);
  Text text = FormatNumber("%d file( s ) not installed:", failedFiles);
  for (i32 k = 0; k < kFailureKinds; k++)
    if (failuresOf[k]) {
      text += '\n';
      text += FormatNumberText("%d %s", failuresOf[k], Text(kFailureTexts[k]));
    }
  return text;
}
