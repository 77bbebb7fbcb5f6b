/*
 * Parses program arguments against a table of OptionRule entries and prints the same table as help
 * lines. ParseCommandLine walks the arguments once and records each option as a name and value
 * pair, in order; everything else becomes an operand. Has and Value then search those pairs, so an
 * option given twice keeps both entries and Value returns the later one. ParseScriptLine and the
 * version string are separate helpers used by the same programs.
 */
#include "core/command_line.h"

#ifndef HOLLOWMERE_VERSION
#define HOLLOWMERE_VERSION "0.0.0"
#endif

namespace {

const OptionRule* FindRule(const std::string& name, const OptionRule* rules, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name == rules[i].name) return &rules[i];
  return nullptr;
}

bool LooksLikeOption(const std::string& arg) {
  // A lone "-" is too short to count, so it stays an operand. "-5" does count, so it is looked up
  // as an option name.
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

bool ParsedCommandLine::Has(const char* name) const {
  for (const auto& g : given)
    if (g.first == name) return true;
  return false;
}

std::string ParsedCommandLine::Value(const char* name, const std::string& fallback) const {
  std::string value = fallback;
  // The scan does not stop at the first match, so the last value given wins.
  for (const auto& g : given)
    if (g.first == name) value = g.second;
  return value;
}

bool ParseCommandLine(const std::vector<std::string>& args, const OptionRule* rules, size_t count,
                      ParsedCommandLine* out, std::string* error) {
  *out = ParsedCommandLine{};
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || !LooksLikeOption(arg)) {
      out->operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Only names starting with "--" are split at '='. "-o=x" is looked up whole, and is unknown
    // unless a rule has exactly that name.
    const size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
    const std::string name = equals == std::string::npos ? arg : arg.substr(0, equals);
    const OptionRule* rule = FindRule(name, rules, count);
    if (!rule) {
      *error = "unknown option " + name;
      return false;
    }
    if (!rule->value) {
      if (equals != std::string::npos) {
        *error = name + " takes no value";
        return false;
      }
      out->given.emplace_back(name, std::string());
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      value = args[++i];
    } else {
      *error = name + " needs a value (" + rule->value + ")";
      return false;
    }
    // Catches "--source=", whose text after '=' is empty.
    if (value.empty()) {
      *error = name + " needs a value (" + rule->value + ")";
      return false;
    }
    out->given.emplace_back(name, value);
  }
  return true;
}

std::string OptionsHelp(const OptionRule* rules, size_t count) {
  size_t width = 0;
  std::vector<std::string> heads;
  for (size_t i = 0; i < count; ++i) {
    std::string head = rules[i].name;
    if (rules[i].value) head += std::string(" ") + rules[i].value;
    if (head.size() > width) width = head.size();
    heads.push_back(head);
  }
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    // Pads every head to the longest plus two spaces. With heads "--source SRC_DIR" (16) and "-o
    // FILE" (7), the second gets 11 spaces, so both help texts start in the same column.
    text += "  " + heads[i] + std::string(width + 2 - heads[i].size(), ' ') + rules[i].help + "\n";
  }
  return text;
}

bool ParseScriptLine(const std::string& text, std::string* script, int* line) {
  // The last colon splits the text, and its position 1..9 limits the name to 1..9 bytes.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon > 9) return false;
  const std::string digits = text.substr(colon + 1);
  if (digits.empty() || digits.size() > 4 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  int number = 0;
  for (char c : digits) number = number * 10 + (c - '0');
  if (number < 1 || number > 1000) return false;
  const std::string name = text.substr(0, colon);
  if (name.find_first_of("/\\") != std::string::npos) return false;
  *script = name;
  *line = number - 1;
  return true;
}

const char* HollowmereVersion() {
  return HOLLOWMERE_VERSION;
}
