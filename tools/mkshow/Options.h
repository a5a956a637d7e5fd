#pragma once

#include <map>
#include <string>
#include <vector>

#include "Commands.h"

// One long option of a command: whether it takes a value, and whether it may be given more
// than once (its values then accumulate).
struct OptionRule {
  const char* name;
  bool takesValue = false;
  bool repeatable = false;
};

// A command's options by name (without the dashes), each with its values in order (a switch
// has one empty value), and its operands in order.
struct ParsedOptions {
  std::map<std::string, std::vector<std::string>> values;
  Arguments operands;

  bool Has(const std::string& name) const { return values.count(name) > 0; }
  // The value of a single-valued option, or fallback when it was not given.
  std::string Value(const std::string& name, const std::string& fallback = {}) const;
};

// Reads args the way getopt_long does: "--name value" or "--name=value", operands anywhere,
// "--" ends the options. An unknown option, a missing value or a single-valued option given
// twice raises UsageError naming it.
ParsedOptions ParseOptions(const Arguments& args, const std::vector<OptionRule>& rules);
