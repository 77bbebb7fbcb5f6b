/*
 * Keeps the script's named integer variables and the lasting flags, written "$name" in scripts and
 * stored without the '$', in two fixed-size tables searched name by name. SetVariable and
 * ReadVariable send a name to its table by that first character, clamp values to 32 bits and add
 * new names while there is room. A change to a lasting flag is saved at once to the player's
 * folder as "name = number" lines, which LoadLastingFlags reads back. The name, number and
 * operator checks vet script text before it reaches the tables.
 */
#include "core/story_variables.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/user_files.h"
#include "platform/platform.h"

VariableTable variables;
VariableTable lastingFlags;

namespace {

constexpr size_t kMaxLastingFileBytes = 16 * 1024;

bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsNameByte(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_';
}

int FindName(const VariableTable& table, const char* name) {
  for (int i = 0; i < table.count && i < kMaxVariables; ++i)
    if (std::strncmp(table.names[i], name, kVariableNameBytes) == 0) return i;
  return -1;
}

// Sets name in table, adding it when there is room.
SetResult Store(VariableTable& table, int capacity, const char* name, int32_t value) {
  int i = FindName(table, name);
  if (i < 0) {
    // Capacity differs by table (kMaxVariables or kMaxLastingFlags); a full table still lets an
    // existing name change.
    if (table.count >= capacity) return SetTableFull;
    i = table.count++;
    std::snprintf(table.names[i], kVariableNameBytes, "%s", name);
  }
  table.values[i] = value;
  return SetDone;
}

}  // namespace

bool IsVariableName(const char* text) {
  if (text == nullptr || !IsNameStart(text[0])) return false;
  int n = 0;
  while (n < kVariableNameBytes && text[n] != 0) {
    if (!IsNameByte(text[n])) return false;
    ++n;
  }
  // A name must end before kVariableNameBytes bytes, leaving room for its terminator in the table.
  return n < kVariableNameBytes;
}

bool IsLastingFlagName(const char* text) {
  return text != nullptr && text[0] == '$' && IsVariableName(text + 1);
}

bool IsBuiltinValueName(const char* text) {
  if (text == nullptr) return false;
  static const char* const kNames[] = {"gauge1", "gauge2", "purse", "dealer", "rounds", "result"};
  for (const char* name : kNames)
    if (std::strcmp(text, name) == 0) return true;
  // Exactly one digit: "name0" to "name9" match, "name10" does not.
  return std::strncmp(text, "name", 4) == 0 && text[4] >= '0' && text[4] <= '9' && text[5] == 0;
}

bool IsNumberText(const char* text) {
  if (text == nullptr) return false;
  int i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  int digits = 0;
  while (text[i] >= '0' && text[i] <= '9') {
    ++i;
    ++digits;
  }
  // A sign alone fails; at most ten digits always fit a long long.
  return text[i] == 0 && digits > 0 && digits <= 10;
}

CompareOp ParseCompareOp(const char* text) {
  if (text == nullptr) return CompareInvalid;
  static const struct {
    const char* text;
    CompareOp op;
  } kOps[] = {{"=", CompareEqual},   {"!=", CompareNotEqual},    {"<", CompareLess},
              {">", CompareGreater}, {"<=", CompareLessOrEqual}, {">=", CompareGreaterOrEqual}};
  for (const auto& entry : kOps)
    if (std::strcmp(text, entry.text) == 0) return entry.op;
  return CompareInvalid;
}

bool CompareHolds(CompareOp op, long long a, long long b) {
  switch (op) {
    case CompareEqual:
      return a == b;
    case CompareNotEqual:
      return a != b;
    case CompareLess:
      return a < b;
    case CompareGreater:
      return a > b;
    case CompareLessOrEqual:
      return a <= b;
    case CompareGreaterOrEqual:
      return a >= b;
    default:
      return false;
  }
}

ChangeOp ParseChangeOp(const char* text) {
  // Only one character is accepted: "+=" or an empty text is refused.
  if (text == nullptr || text[0] == 0 || text[1] != 0) return ChangeInvalid;
  switch (text[0]) {
    case '=':
      return ChangeSet;
    case '+':
      return ChangeAdd;
    case '-':
      return ChangeSubtract;
    default:
      return ChangeInvalid;
  }
}

int32_t ClampToVariable(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool ReadVariable(const char* name, int32_t* value) {
  *value = 0;
  int i = -1;
  if (IsLastingFlagName(name)) {
    i = FindName(lastingFlags, name + 1);
    if (i >= 0) *value = lastingFlags.values[i];
  } else if (IsVariableName(name)) {
    i = FindName(variables, name);
    if (i >= 0) *value = variables.values[i];
  }
  return i >= 0;
}

SetResult SetVariable(const char* name, long long value) {
  const int32_t clamped = ClampToVariable(value);
  SetResult result = SetBadName;
  if (IsLastingFlagName(name)) {
    int32_t before = 0;
    // Read first so that setting a flag to its current value writes no file.
    const bool known = ReadVariable(name, &before);
    result = Store(lastingFlags, kMaxLastingFlags, name + 1, clamped);
    if (result == SetDone && (!known || before != clamped)) SaveLastingFlags();
  } else if (IsVariableName(name)) {
    result = Store(variables, kMaxVariables, name, clamped);
  }
  // Only a stored change is traced, with the clamped value.
  if (result == SetDone) TraceVariable(name, clamped);
  return result;
}

void ClearVariables() {
  // Name by name: the table is large and most of it is unused.
  for (int i = 0; i < variables.count && i < kMaxVariables; ++i) {
    std::memset(variables.names[i], 0, kVariableNameBytes);
    variables.values[i] = 0;
  }
  variables.count = 0;
}

std::string FormatLastingFlags(const VariableTable& table) {
  std::string text = "# Hollowmere: what this player has seen in every game so far\n";
  for (int i = 0; i < table.count && i < kMaxLastingFlags; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%s = %d\n", table.names[i],
                  static_cast<int>(table.values[i]));
    text += line;
  }
  return text;
}

void ParseLastingFlags(const std::string& text, VariableTable* table) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    std::string name = line.substr(0, eq);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    const std::string number = line.substr(eq + 1);
    char* stop = nullptr;
    const long long value = std::strtoll(number.c_str(), &stop, 10);
    bool digits = stop != number.c_str();
    while (digits && *stop == ' ') ++stop;
    // strtoll skips leading spaces itself; trailing spaces are allowed, so "seen = 1 " loads and
    // "seen = 1x" is skipped.
    if (!digits || *stop != 0 || !IsVariableName(name.c_str())) continue;
    // Store's result is ignored, so lines beyond the table's room are dropped, and a repeated name
    // takes its last value.
    Store(*table, kMaxLastingFlags, name.c_str(), ClampToVariable(value));
  }
}

void LoadLastingFlags() {
  std::string text;
  // The table is not cleared first, so the file's flags are merged over what it holds; no file
  // leaves it untouched.
  if (!ReadUserFile(kLastingFlagsFile, &text, kMaxLastingFileBytes)) return;
  ParseLastingFlags(text, &lastingFlags);
}

bool SaveLastingFlags() {
  // Without a player folder nothing is written and false is returned.
  if (PlayerFolder().empty()) return false;
  return WriteUserFile(kLastingFlagsFile, FormatLastingFlags(lastingFlags));
}
