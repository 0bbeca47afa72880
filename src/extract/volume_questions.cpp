/*
 * Relays the reader's next-volume question to the host and sets the answered path on the reader.
 */
#include "extract/volume_questions.h"

#include "common/resource_ids.h"

i32 HostVolumeQuestions::AskNextVolume(TArchiveReader& reader) {
  Text answer;
  if (!host_.AskNextVolume(Text(reader.VolumePath), answer)) {
    result_.Stopped = true;
    result_.VolumeCancelled = true;
    return 2;
  }
  // A longer answer is cut to kVolumeAnswerMax characters before it reaches the reader.
  if (answer.Length() > kVolumeAnswerMax) answer.Resize(kVolumeAnswerMax);
  SetVolumePath(reader, answer.c_str(), answer.Length());
  return 1;
}

void HostVolumeQuestions::ReportNotAVolume() {
  host_.ShowTableText(kStrError, kStrNoArchiveData, IconError);
}
