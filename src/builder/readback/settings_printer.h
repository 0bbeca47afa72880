// Settings as text, in the project file's own notation, so that what info
// prints can be pasted back into a project.
#pragma once
#include <string>

#include "builder/project/setting_fields.h"
#include "startup/settings.h"

// The value of one field: true/false, a number, "#RRGGBB" or a colour name,
// or a quoted string converted from the code page to UTF-8.
std::string FormatSettingValue(const SettingField& field, const TSetupRec& settings, int codePage);

std::string QuoteForToml(const std::string& utf8);

// What the stub opens or starts for an OpenAfterInstall or LaunchProgram text
// as it read it (macros expanded, <INSTALLDIR> still empty): a program without
// a drive lies in the installation folder, shown as <INSTALLDIR>.
std::string WhatTheStubRuns(const Text& expanded);
