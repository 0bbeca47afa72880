// The uninstall log "!sfxunst.ini": an INI file in the destination folder that
// lists what the installation created or changed, for the uninstall program.
// Entries are kept in memory and the file is written in one piece when the log
// is released. The layout, its sections and how to read it back are described
// in docs/uninstall-log.md.
#pragma once
#include "common/path_record.h"
#include "common/text.h"
#include "common/text_list.h"
#include "common/types.h"

class TUninstallLog final : public PathRecord {
 public:
  explicit TUninstallLog(const Text& fileName) : fileName_(fileName) {}

  // A "Files" line: the full path, and what it was.
  void Note(const Text& path, const char* what) override { WriteString("Files", path, what); }

  // Sections and keys compare ignoring letter case; writing a key that exists
  // replaces its value in place.
  void WriteString(const char* section, const Text& key, const Text& value);
  // Sections in the order first written, each "[name]", its "key=value" lines
  // in the order first written, then an empty line; lines end in CR LF.
  Text Contents() const;
  bool Save() const;
  const Text& FileName() const { return fileName_; }

  // Reading a log back (the uninstall program's side): the entries of a text
  // in the layout Contents() writes are added as if written in that order.
  // A line "[name]" starts a section; "key=value" is split at the first "="
  // except in "Files", whose keys are paths that may hold "=" and whose
  // values never do (split at the last "="); other lines are skipped.
  void ReadContents(const Text& contents);
  // Reads the file; false when it cannot be read.
  bool Load();
  void Clear();
  // Removes entry i; the entries after it keep their order.
  void RemoveAt(i32 i);
  i32 Count() const { return keys_.Count(); }
  const Text& SectionAt(i32 i) const { return sections_[i]; }
  const Text& KeyAt(i32 i) const { return keys_[i]; }
  const Text& ValueAt(i32 i) const { return values_[i]; }
  // The value of a key, letter case ignored; empty when there is none.
  Text ReadString(const Text& section, const Text& key) const;

 private:
  Text fileName_;
  // One entry per written key, in the order first written.
  TextList sections_, keys_, values_;
  TextList lookup_;  // upper-case "section\1key" of each entry
};

// Set while the log is being written.
extern u8 UninstallLogEnabled;
// The log of this installation, or null.
extern TUninstallLog* UninstallLog;
// The log while it is being written, else null: what the steps that create
// files and folders are told to record into.
inline TUninstallLog* ActiveUninstallLog() { return UninstallLogEnabled ? UninstallLog : nullptr; }

// Creates UninstallLog on the file name (no file is touched yet); a log still
// present is dropped unwritten.
void CreateUninstallLog(const Text& fileName);
// Writes the file and frees UninstallLog; false when the file could not be
// written.
bool ReleaseUninstallLog();
// Frees UninstallLog without writing it (an installation that did not finish).
void DiscardUninstallLog();
