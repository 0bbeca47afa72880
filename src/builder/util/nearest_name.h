// "did you mean ...?": the known name closest to a mistyped one.
#pragma once
#include <string>
#include <vector>

// The name of names nearest to word, letter case ignored, when it is near
// enough to be what was meant (a slip of one key in a short name, about one in
// three letters in a long one); empty otherwise.
std::string NearestName(const std::string& word, const std::vector<std::string>& names);

// "did you mean `name`? " for the nearest name, or empty.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& names);
