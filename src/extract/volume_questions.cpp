#include "extract/volume_questions.h"

#include "dialogs/install_outcome.h"
#include "dialogs/resource_ids.h"
#include "extract/engine_links.h"

i32 HostVolumeQuestions::AskNextVolume() {
  Text answer;
  if (!host_.AskNextVolume(Text(VolumePath), answer)) {
    StopExtract = 1;
    EndWizardRequested = 1;
    return 2;
  }
  if (answer.Length() > kVolumeAnswerMax) answer.Resize(kVolumeAnswerMax);
  SetVolumePath(answer);
  return 1;
}

void HostVolumeQuestions::ReportNotAVolume() {
  host_.ShowTableText(kStrError, kStrNoArchiveData, IconError);
}
