// Entry names are stored in the OEM code page that goes with the package's
// ANSI code page (850 for 1252, 936 for 936): reading them back, and the names
// that a Windows with another OEM page of the same language would read wrongly.
#pragma once
#include <string>
#include <vector>

// The OEM page a package of this ANSI code page stores its names in.
int NamePageFor(int ansiCodePage);

// A stored name as UTF-8 ('?' for bytes the page does not map).
std::string EntryNameAsUtf8(const std::string& stored, int ansiCodePage);

// Empty when every name reads in the package's name page; otherwise what to
// tell the user: the names are not of this code page, pass --codepage.
std::string NamesOfAnotherCodePage(const std::vector<std::string>& storedNames, int ansiCodePage);

// The names (as UTF-8) whose stored bytes read differently in the neighbour
// OEM page (a US Windows' 437 for a western package).
std::vector<std::string> NamesThatDifferOnNeighbourPage(const std::vector<std::string>& storedNames,
                                                        int ansiCodePage);
