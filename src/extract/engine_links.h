// Everything the extraction engine uses from the other subsystems, in one
// place: the archive reader, the decoder, the settings, the path helpers and
// the uninstall log.
#pragma once
#include <string.h>

#include "archive/archive_file.h"
#include "archive/error_code.h"
#include "archive/header_walk.h"
#include "archive/open_archive.h"
#include "common/path_text.h"
#include "decode/cipher.h"
#include "decode/decoder.h"
#include "dialogs/dialog_state.h"
#include "platform/file_helpers.h"
#include "postinstall/uninstall_log.h"
#include "startup/settings.h"
#include "startup/startup_state.h"

// The archive file to open next: the package itself at the start of a run.
inline void SetVolumePath(const Text& path) {
  i32 n = path.Length() < kMaxPath - 1 ? path.Length() : kMaxPath - 1;
  memcpy(VolumePath, path.c_str(), (size_t)n);
  VolumePath[n] = 0;
}

inline void CloseArchive() {
  if (ArchiveHandle) FileClose(ArchiveHandle);
  ArchiveHandle = nullptr;
}
