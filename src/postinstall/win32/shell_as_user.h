// Starting a program, document or web address as the user who started the
// setup rather than with the setup's administrator rights: the desktop's
// shell (Explorer, which runs unelevated as the logged-on user) is asked to
// open it. An administrator who typed a password for a standard user thus
// gives that user no elevated program on the desktop.
#pragma once
#include <windows.h>

#include "common/text.h"

// Asks the desktop's shell to open the file with the verb "open", the
// parameters and the working folder, showing it normally. False when there is
// no such shell to ask (another shell, no desktop: a service, SYSTEM) or it
// refused; nothing was started then.
bool ShellOpenAsUser(const Text& file, const Text& parameters, const Text& folder);
