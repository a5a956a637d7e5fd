/*
 * Turns a command's arguments into ParsedOptions with getopt_long. The option table is built from
 * the rules in the same order, so the index getopt reports is also an index into rules. The table
 * holds rule.name pointers, so rules must outlive the parse.
 */
#include "Options.h"

#include <getopt.h>


std::string ParsedOptions::Value(const std::string& name, const std::string& fallback) const {
  const auto found = values.find(name);
  // The last value given wins; for example, "--x a --x b" yields "b".
  return found == values.end() ? fallback : found->second.back();
}

ParsedOptions ParseOptions(const Arguments& args, const std::vector<OptionRule>& rules) {
  std::vector<option> table;
  for (const OptionRule& rule : rules)
    table.push_back({rule.name, rule.takesValue ? required_argument : no_argument, nullptr, 0});
  table.push_back({nullptr, 0, nullptr, 0});

  // getopt_long permutes argv: it works on a copy of the arguments.
  std::vector<std::string> words{"mkshow"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers stay valid because words is not resized after this loop.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  ParsedOptions parsed;
  optind = 0;  // start afresh: a command may be parsed more than once in a process
  opterr = 0;
  // In "-:", the leading '-' returns each operand as code 1 in its place, and ':' reports a
  // missing value as ':' rather than '?'.
  int index = -1;
  for (int found; (found = getopt_long(argc, argv.data(), "-:", table.data(), &index)) != -1;
       index = -1) {
    if (found == 1) {  // an operand, in its place among the options
      parsed.operands.emplace_back(optarg);
      continue;
    }
    const std::string word = argv[static_cast<std::size_t>(optind - 1)];
    if (found == '?') throw UsageError("unknown option " + word);
    // index stays -1 when no table entry matched, and the raw word is used as the name.
    const std::string name = index >= 0 ? table[static_cast<std::size_t>(index)].name : word;
    if (found == ':') throw UsageError(word.substr(0, word.find('=')) + " needs a value");
    const OptionRule& rule = rules[static_cast<std::size_t>(index)];
    std::vector<std::string>& values = parsed.values[name];
    if (!values.empty() && !rule.repeatable) throw UsageError("--" + name + " given twice");
    // A switch stores one empty string, which is what makes Has true for it.
    values.emplace_back(optarg ? optarg : "");
  }
  // Words left after "--" stop the scan and are all kept as operands.
  for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
  return parsed;
}
