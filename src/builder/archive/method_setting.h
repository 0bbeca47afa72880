// The project's method setting beside the method numbers of the format:
// auto packs each entry the smallest of stored, method 1 and method 2, and
// stores an entry that would save less than 1%.
#pragma once

const int kMethodAuto = -1;
