/*
 * Decides whether an entry's file replaces one already on disk. The run's overwrite policy decides
 * first. Only when it says ask does the host see both files' size and date, and its answer updates
 * the policy for later files.
 */
#include "common/message_format.h"
#include "common/path_text.h"
#include "common/resource_ids.h"
#include "extract/extract_steps.h"
#include "extract/overwrite_policy.h"
#include "platform/file_helpers.h"

namespace {

Text FileInfoText(ExtractHost& host, u32 size, u32 dosTime) {
  // Size in whole kilobytes, rounded down: 1500 bytes shows as 1.
  return FormatNumberText(host.LoadText(kStrFileInfo).c_str(), size / 1024, host.DateTimeText(dosTime));
}

}  // namespace

bool DecideAboutExistingFile(TExtractRun& run, const Text& path) {
  ExtractHost& host = run.Host;
  const TBlockHeader& header = run.Reader.Header;
  FileExistsQuestion question;
  question.path = CapitalizeWords(StripTrailingNuls(path));
  u32 existingSize = 0;
  u32 existingTime = FileDosTimeAndSize(path, existingSize);
  question.existingInfo = FileInfoText(host, existingSize, existingTime);
  question.newInfo = FileInfoText(host, (u32)header.OrigSize(), header.FileTime());
  bool newer = ArchiveCopyIsNewer(header.FileTime(), existingTime);

  switch (OverwriteDecision(run.Overwrite.Policy, run.Overwrite.Mode, newer)) {
    case ReplaceExisting:
      return true;
    case KeepExisting:
      return false;
    case AskAboutExisting:
      break;
  }
  // The answer is stored before the choice, so an "all" answer also decides later files.
  ApplyFileExistsAnswer(host.AskFileExists(question), run.Overwrite);
  return ReplaceAfterQuestion(run.Overwrite, newer);
}
