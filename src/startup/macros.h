// Macro expansion of settings texts: folders of the target machine, registry
// values and environment variables, expanded at the moment a text is used.
// Every lookup that fails yields an empty text; expansion itself never fails.
#pragma once
#include "common/text.h"

// Registry macros, folder macros (<INSTALLDIR> is installDir, the folder the
// user chose; empty before the wizard), other "<name>" shell folders, then
// "%%NAME%%" and "%NAME%" environment references.
Text ExpandMacros(const Text& text, const Text& installDir);

// Every occurrence of old replaced by new, letter case ignored; the scan goes
// on behind each replacement. An empty old changes nothing.
Text ReplaceText(const Text& text, const Text& old, const Text& replacement);
// One trailing "\" removed, except that a drive keeps (or gains) its root "\".
Text NormalizeFolder(const Text& folder);
void NormalizeFolderIn(Text& folder);  // the same, in place
