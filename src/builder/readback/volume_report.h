// The builder's answers to volume switching while it reads a package: there
// is nobody to ask, so a missing volume, or a file in its place that is no
// volume of the package, ends the walk and is remembered for the report.
#pragma once
#include <string>

#include "archive/volumes.h"

class VolumeReport : public VolumeQuestions {
 public:
  // Answers for the reader while it lives.
  explicit VolumeReport(TArchiveReader& reader) : reader_(reader) { reader_.VolumeAsker = this; }
  ~VolumeReport() { reader_.VolumeAsker = nullptr; }
  VolumeReport(const VolumeReport&) = delete;
  VolumeReport& operator=(const VolumeReport&) = delete;

  i32 AskNextVolume(TArchiveReader& reader) override;
  void ReportNotAVolume() override;

  // Empty while every volume was found.
  std::string fault;

 private:
  TArchiveReader& reader_;
};
