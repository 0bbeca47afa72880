// Told about each file or folder an installation step is about to create or
// change: the uninstall log listens, so that the uninstaller knows what the
// installation made.
#pragma once
#include "common/text.h"

class PathRecord {
 public:
  // path: as the step names it; what: "<new>", "<exists>" or "<overwrite>".
  virtual void Note(const Text& path, const char* what) = 0;

 protected:
  ~PathRecord() {}
};
