// Told about each file or folder an installation step is about to create or
// change, so that the helper that does it needs nothing above it to keep a
// record: the uninstall log listens, and the uninstaller knows what the
// installation made.
#pragma once
#include "common/text.h"

class PathRecord {
 public:
  // path: the full path name; what: "<new>" for a path made now, "<exists>"
  // for one found in place, "<overwrite>" for a file about to be replaced.
  virtual void Note(const Text& path, const char* what) = 0;

 protected:
  ~PathRecord() {}
};
