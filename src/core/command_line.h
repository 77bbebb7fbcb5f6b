// The programs' command lines: options described once in a table, from which the parser
// reads the arguments and --help prints its lines.
//
//   --name VALUE or --name=VALUE   an option with a value (short names "-o VALUE" too)
//   --name                         a flag
//   --                             ends the options: what follows are operands
//   -                              an operand (standard input, where a program reads it)
//
// A missing value, a value that is itself an option, a value given to a flag and an
// unknown option are errors: the program says so and exits with its usage code, rather
// than taking "--source" for a folder's name.
#pragma once
#include <stddef.h>

#include <string>
#include <utility>
#include <vector>

struct OptionRule {
  const char* name;   // "--source", "-o"
  const char* value;  // the value's name in the help ("DIR"); null for a flag
  const char* help;   // one line
};

struct ParsedCommandLine {
  std::vector<std::pair<std::string, std::string>> given;  // name and value, in order
  std::vector<std::string> operands;

  bool Has(const char* name) const;
  // The last value given for the option; fallback when it was not given.
  std::string Value(const char* name, const std::string& fallback = std::string()) const;
};

// Parses args (the program's arguments after its name, and after a subcommand's name)
// against the table. False with *error set ("--source needs a value (SRC_DIR)") when the
// arguments do not fit it.
bool ParseCommandLine(const std::vector<std::string>& args, const OptionRule* rules, size_t count,
                      ParsedCommandLine* out, std::string* error);

// The table as the lines of a --help text: "  --source SRC_DIR   help".
std::string OptionsHelp(const OptionRule* rules, size_t count);

// "SCRIPT:LINE": a script name the game can load (1..9 bytes, no folder) and a line
// counted from 1 (at most 1000); *line receives it counted from 0.
bool ParseScriptLine(const std::string& text, std::string* script, int* line);

// The version every program prints for --version.
const char* HollowmereVersion();
