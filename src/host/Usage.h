#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// "--help", "-h" and "--version" as the whole first argument: prints the usage or the version
// (with the show a player copy plays) to out and answers true. Any other first argument keeps
// its screen-saver meaning: false.
bool AnswerUsageSwitch(const std::vector<std::string>& arguments, const std::string& executable,
                       std::ostream& out);
