#include "common/message_format.h"
#include "dialogs/resource_ids.h"
#include "extract/engine_links.h"
#include "extract/extract_steps.h"
#include "extract/overwrite_policy.h"

namespace {

Text FileInfoText(ExtractHost& host, u32 size, u32 dosTime) {
  return FormatNumberText(host.LoadText(kStrFileInfo).c_str(), size / 1024, host.DateTimeText(dosTime));
}

}  // namespace

bool DecideAboutExistingFile(ExtractHost& host, const Text& path) {
  FileExistsQuestion question;
  question.path = CapitalizeWords(StripTrailingNuls(path));
  u32 existingSize = 0;
  u32 existingTime = FileDosTimeAndSize(path, existingSize);
  question.existingInfo = FileInfoText(host, existingSize, existingTime);
  question.newInfo = FileInfoText(host, (u32)Header.OrigSize(), Header.FileTime());
  bool newer = ArchiveCopyIsNewer(Header.FileTime(), existingTime);

  switch (OverwriteDecision(Settings.OverwritePolicy, OverwriteMode, newer)) {
    case ReplaceExisting:
      return true;
    case KeepExisting:
      return false;
    case AskAboutExisting:
      break;
  }
  ApplyFileExistsAnswer(host.AskFileExists(question), Settings.OverwritePolicy);
  return ReplaceAfterQuestion(Settings.OverwritePolicy, newer);
}
