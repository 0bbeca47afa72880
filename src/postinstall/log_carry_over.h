// An installation over an earlier one of the same product (an upgrade) keeps
// the earlier log's record of what that installation created, so that the
// uninstaller removes the upgraded program whole.
#pragma once
#include "postinstall/uninstall_log.h"

// The earlier log is of the same product: the [Installation] Id of each (or
// its Name where it has no Id) is the same, letter case ignored.
bool IsSameProduct(const TUninstallLog& log, const TUninstallLog& earlier);

// Merges the earlier log into the new one:
// - [Files]: a path the earlier log has keeps the earlier value (a file the
//   earlier installation created stays <new> although this one found it in
//   place); its other paths are added behind the new ones, in their order;
// - [Registry] and the group's links: the earlier values this installation
//   did not write again are added under keys of their own;
// - single values ([Group] Name, [Uninstall] Key, other sections): added
//   where the new log has none. [Installation] stays the new one's.
void CarryOverEarlierLog(TUninstallLog& log, const TUninstallLog& earlier);

// The log file in the new log's place, when it is an earlier one of the same
// product, merged in; with removeObsolete, the earlier version's files this
// installation no longer ships are removed first (obsolete_files.h). The
// earlier file stays on the disk until the new log replaces it, so that a
// failed installation leaves the earlier record as it was.
void MergeEarlierLogOnDisk(TUninstallLog& log, const Text& destination, bool removeObsolete);
