// The extraction's answers to volume switching: the host's next-volume
// question, and the message for a file that is no volume of the package.
#pragma once
#include "archive/volumes.h"
#include "extract/extract_host.h"
#include "extract/extraction.h"

class HostVolumeQuestions : public VolumeQuestions {
 public:
  HostVolumeQuestions(ExtractHost& host, ExtractResult& result) : host_(host), result_(result) {}
  // A cancelled question stops the extraction and ends the wizard after it.
  i32 AskNextVolume(TArchiveReader& reader) override;
  void ReportNotAVolume() override;

 private:
  ExtractHost& host_;
  ExtractResult& result_;
};

// The confirmed text is cut to this many characters.
const i32 kVolumeAnswerMax = 254;
