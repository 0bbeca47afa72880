// Where a helper that creates paths tells about each one it makes, so that it
// needs nothing above it to keep a record (the uninstall log is one).
#pragma once
#include "common/text.h"

class PathRecord {
 public:
  // path: the full path name; what: "<new>" for a path made now, "<exists>"
  // for one found in place at the moment of making it.
  virtual void Note(const Text& path, const char* what) = 0;

 protected:
  ~PathRecord() {}
};
