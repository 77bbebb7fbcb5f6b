#include "script/walk.h"

#include <dirent.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "blackjack/cards.h"
#include "blackjack/table.h"
#include "blackjack/table_outcomes.h"
#include "core/input.h"
#include "core/story_state.h"
#include "core/story_variables.h"
#include "platform/platform.h"
#include "platform/trace.h"
#include "scenario/backlog.h"
#include "scenario/choice.h"
#include "scenario/command_table.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/script_store.h"
#include "scenario/state_commands.h"
#include "scenario/text_window.h"
#include "script/check.h"
#include "script/compile.h"
#include "script/script_file.h"
#include "shell/main_loop.h"
#include "shell/scene_change.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"

// The walk plays the story once per path, depth first. A path is named by the outcomes it
// takes at its branch points: it plays from the start of the story taking those, and at
// each branch point met for the first time it takes the first outcome and leaves the
// others for later paths. The game is deterministic, so playing a path's outcomes again
// from the start brings back exactly the state it branched in. A table of branch states
// already explored bounds the search, so paths that meet again are explored once.

namespace {

constexpr int kSeenSlots = 1 << 16;

struct Walker {
  WalkLimits limits;
  std::map<std::string, int> storeLineCount;  // by script name
  // The file line (1-based) of each store line, by script name: what reports show.
  std::map<std::string, std::vector<int>> fileLines;
  // The whole walk.
  int paths = 1;
  bool truncated = false;
  std::vector<uint64_t> seen;  // kSeenSlots branch states, open addressing
  std::string records;         // R, P and D lines of every path, in order
  // This path: the outcomes taken at its branch points (replayed ones first), how many
  // of them were met so far, and the outcome counts of those met for the first time.
  std::vector<int> decisions;
  size_t branchesMet = 0;
  size_t replayed = 0;
  std::vector<int> newBranchCounts;
  bool ended = false;
  std::string route;
  int clicks = 0;
  std::vector<uint64_t> pathKeys;
  std::set<std::pair<std::string, int>> reached;
  // Conditions (#? and #o lines, by script and store line): bit 1 once one held, bit 2
  // once one failed. Variables read, by script, store line and name: whether some path had
  // set the variable when it read it.
  std::map<std::pair<std::string, int>, int> conditions;
  std::map<std::pair<std::pair<std::string, int>, std::string>, bool> reads;
  int states = 0;  // branch states explored
};

Walker walker;

std::string CurrentScript() {
  char name[11] = {};
  std::memcpy(name, script.currentScriptName, 10);
  return name;
}

void WriteRecord(const std::string& record) {
  walker.records += record;
}

void FlushReached() {
  std::string out;
  for (const auto& r : walker.reached)
    out += "R\t" + r.first + "\t" + std::to_string(r.second) + "\n";
  walker.reached.clear();
  WriteRecord(out);
}

// "name:LINE" of a store line of the current script, with the line as the file numbers it.
std::string Where(int line) {
  const std::string name = CurrentScript();
  auto it = walker.fileLines.find(name);
  int fileLine = line + 1;
  if (it != walker.fileLines.end() && line >= 0 && line < static_cast<int>(it->second.size())) {
    fileLine = it->second[line];
  }
  return name + ":" + std::to_string(fileLine);
}

void Reach(int line) {
  if (line >= 0 && line < kScriptLines) walker.reached.insert({CurrentScript(), line});
}

// Ends this path; callers return at once when walker.ended is set.
void EndPath(const std::string& how, bool deadEnd, int line = -1) {
  FlushReached();
  std::string record = "P\t" + std::to_string(walker.clicks) + "\t" + (deadEnd ? "1" : "0") + "\t" +
                       how + "\t" + walker.route + "\n";
  if (deadEnd) {
    record +=
        "D\t" + CurrentScript() + "\t" + std::to_string(line < 0 ? 0 : line) + "\t" + how + "\n";
  }
  WriteRecord(record);
  walker.ended = true;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
  return h;
}

uint64_t StateKey() {
  uint64_t h = 1469598103934665603ULL;
  for (char c : CurrentScript()) h = Mix(h, static_cast<unsigned char>(c));
  h = Mix(h, static_cast<uint64_t>(interp.line));
  h = Mix(h, static_cast<uint64_t>(interp.column));
  h = Mix(h, interp.labelRegister);
  h = Mix(h, static_cast<uint64_t>(gauges.gauge1));
  h = Mix(h, static_cast<uint64_t>(gauges.gauge2));
  h = Mix(h, static_cast<uint64_t>(gauges.gaugesVisible));
  h = Mix(h, static_cast<uint64_t>(interp.resultCode));
  h = Mix(h, static_cast<uint64_t>(purses.blackjackRounds));
  h = Mix(h, static_cast<uint64_t>(choice.open));
  // The story's variables, the calls waiting for their return and the lasting flags.
  for (const VariableTable* table : {&variables, &lastingFlags}) {
    for (int i = 0; i < table->count && i < kMaxVariables; ++i) {
      for (const char* c = table->names[i]; *c; ++c) h = Mix(h, static_cast<unsigned char>(*c));
      h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(table->values[i])));
    }
    h = Mix(h, 0xF1A9);
  }
  h = Mix(h, static_cast<uint64_t>(interp.callDepth));
  for (int i = 0; i < interp.callDepth && i < kCallDepth; ++i)
    h = Mix(h, static_cast<uint64_t>(interp.callLines[i]));
  h = Mix(h, interp.hiddenAnswers);
  return h == 0 ? 1 : h;
}

// True when the state was already explored (by this path or another).
bool SeenBefore(uint64_t key) {
  for (int probe = 0; probe < kSeenSlots; ++probe) {
    uint64_t& slot = walker.seen[(key + probe) & (kSeenSlots - 1)];
    if (slot == key) return true;
    if (slot == 0) {
      slot = key;
      walker.states += 1;
      return false;
    }
  }
  return true;  // table full: stop branching
}

// Takes one of n outcomes: the one this path was started for when its outcomes say, else
// (a branch point met for the first time) the first, the others being left for later
// paths. -1 when the path ends here instead.
int Branch(int n, const std::string& where) {
  const uint64_t key = StateKey();
  if (walker.branchesMet < walker.replayed) {
    walker.pathKeys.push_back(key);  // checked when the branch point was first met
    return walker.decisions[walker.branchesMet++];
  }
  for (uint64_t k : walker.pathKeys) {
    if (k == key) {
      EndPath("loops back to " + where, false);
      return -1;
    }
  }
  if (SeenBefore(key)) {
    EndPath("joins an earlier path at " + where, false);
    return -1;
  }
  walker.pathKeys.push_back(key);
  if (n <= 0) {  // nothing to take: the path ends without a report of its own
    FlushReached();
    walker.ended = true;
    return -1;
  }
  walker.newBranchCounts.push_back(n);
  walker.decisions.push_back(0);
  walker.branchesMet++;
  return 0;
}

// The command at the cursor: its character, field 1 as a number, and whether it can go on
// after a label line (a jump, a label line).
struct PeekedCommand {
  unsigned char character = 0;
  int field1 = 0;
  bool toLabel = false;
};

PeekedCommand PeekCommand() {
  const char* line = script.lines[interp.line];
  // Fields as the interpreter splits them: at commas, up to a '/' or the line's end.
  char fields[kMaxCommandFields + 1][kLineBytes + 1] = {};
  int count = 1;
  int length = 0;
  for (int col = interp.column + 1; col < kLineBytes && line[col] != 0 && line[col] != '/'; ++col) {
    if (line[col] == ',') {
      if (count == kMaxCommandFields + 1) break;
      ++count;
      length = 0;
      continue;
    }
    if (length < kLineBytes) fields[count - 1][length++] = line[col];
  }
  PeekedCommand peeked;
  peeked.character = static_cast<unsigned char>(fields[0][0]);
  peeked.field1 = FieldNumber(fields[1]);
  if (const CommandRule* rule = FindCommand(peeked.character)) {
    const char* texts[kMaxCommandFields + 1];
    for (int k = 0; k <= kMaxCommandFields; ++k) texts[k] = fields[k];
    const Flow flow = FlowOf(*rule, texts, count).flow;
    peeked.toLabel = flow == Flow::Jumps || flow == Flow::LabelLine || flow == Flow::MayJump ||
                     flow == Flow::JumpsBack || flow == Flow::Calls;
  }
  return peeked;
}

// The fields of the command at the cursor, split as the interpreter splits them.
std::vector<std::string> CommandFields() {
  std::vector<std::string> fields(1);
  const char* line = script.lines[interp.line];
  for (int pos = interp.column + 1; pos < kLineBytes && line[pos] != 0 && line[pos] != '/'; ++pos) {
    if (line[pos] == ',' && pos > interp.column + 1 && line[pos - 1] != ',') {
      fields.emplace_back();
      continue;
    }
    fields.back().push_back(line[pos]);
  }
  return fields;
}

// Before a line that reads values: notes whether each variable it reads was set by this
// path, and what its condition decides. A lasting flag this path has not set may hold
// anything an earlier game left: the walk tries it unset (0) and set (1). False when the
// path ended at that branch.
bool ObserveValues(unsigned char command) {
  if (command != '?' && command != 'o' && command != 'v') return true;
  const std::vector<std::string> f = CommandFields();
  const size_t first = command == 'o' ? 2 : 1;
  std::vector<size_t> read;
  if (command == 'v') {
    read = {3};
  } else {
    read = {first, first + 2};
  }
  const std::pair<std::string, int> at(CurrentScript(), interp.line);
  for (size_t k : read) {
    if (k >= f.size()) continue;
    const std::string& name = f[k];
    int32_t value = 0;
    if (IsLastingFlagName(name.c_str()) && !ReadVariable(name.c_str(), &value)) {
      const int taken = Branch(2, Where(interp.line));
      if (taken < 0) return false;
      walker.route += " " + name + "=" + std::to_string(taken);
      SetVariable(name.c_str(), taken);
    }
    if (!IsVariableName(name.c_str())) continue;
    bool& everSet = walker.reads[{at, name}];
    everSet = everSet || ReadVariable(name.c_str(), &value);
  }
  if (command != 'v' && f.size() > first + 2) {
    int32_t a = 0, b = 0;
    if (ReadStoryValue(f[first].c_str(), &a) && ReadStoryValue(f[first + 2].c_str(), &b)) {
      const CompareOp op = ParseCompareOp(f[first + 1].c_str());
      if (op != CompareInvalid) walker.conditions[at] |= CompareHolds(op, a, b) ? 1 : 2;
    }
  }
  return true;
}

// What the interpreter does after a command that did not place the cursor itself.
void StepOverCommand() {
  interp.line += 1;
  interp.column = 0;
  page.rowColumn = 0;
}

void RandomBranch(int mode) {
  const std::string where = Where(interp.line);
  if (mode == 1) {
    const int k = Branch(3, where);
    if (k < 0) return;
    const unsigned char label = static_cast<unsigned char>('3' + k);
    walker.route += " random@" + where + "=" + static_cast<char>(label);
    const int from = interp.line;
    if (!JumpToLabel(label, JumpSetRegister)) {
      interp.line = from;
      EndPath(std::string("random jump to label '") + static_cast<char>(label) +
                  "' finds no label line",
              true, from);
      return;
    }
    Reach(interp.line);
    StepOverCommand();
    return;
  }
  // Mode 0: a hit with chance 1 in gauge1.
  if (gauges.gauge1 == 0) gauges.gauge1 = 1;
  const int k = gauges.gauge1 == 1 ? 1 : Branch(2, where);
  if (k < 0) return;
  interp.resultCode = k;
  walker.route += " chance@" + where + (k ? "=hit" : "=miss");
  StepOverCommand();
}

void TableBranch() {
  const std::string where = "table(rounds " + std::to_string(purses.blackjackRounds) + ")";
  const TableStage stage = TableStageOf(purses.blackjackRounds);
  std::vector<const TableOutcome*> outcomes;
  for (const TableOutcome* o = TableOutcomesBegin(); o != TableOutcomesEnd(); ++o) {
    if (o->stage == stage) outcomes.push_back(o);
  }
  const int k = outcomes.size() == 1 ? 0 : Branch(static_cast<int>(outcomes.size()), where);
  if (k < 0) return;
  // The table's state as it ends that way, then the table closes as the game closes it.
  const TableOutcome& outcome = *outcomes[k];
  switch (outcome.ending) {
    case EndingPracticeOver:
      break;
    case EndingRoundsPlayed:
      purses.blackjackRounds = 7;
      break;
    case EndingPlayerBroke:
      purses.playerChips = 0;
      break;
    case EndingDealerBroke:
      purses.dealerChips = 0;
      break;
  }
  interp.resultCode = outcome.resultCode;
  CloseTable();
  CarryOutSceneRequest();  // the outcome's script loads
  walker.route += std::string(" ") + where + "->" + CurrentScript();
}

void ChoiceBranch() {
  const int sLine = interp.line - 1;
  // The option lines are read by the choice; count them as reached.
  int used = 0;
  for (int i = 0; i < choice.count; ++i) used += choice.rows[i] > 1 ? 2 : 1;
  for (int i = 1; i <= used; ++i) Reach(sLine + i);
  const std::string where = Where(sLine);
  const int k = Branch(choice.count, where);
  if (k < 0) return;
  walker.route += " choice@" + where + "=" + std::to_string(k);
  choice.selection = k;
  input = InputState{};
  input.keyHold[KeyEnter] = 1;
  ChoiceInputAt(-100000, -100000);
  walker.clicks += 1;
  if (interp.line >= kScriptLines) {
    interp.line = sLine;
    EndPath("answer " + std::to_string(k) + " finds no label line", true, sLine);
    return;
  }
  Reach(interp.line - 1);  // the label line the answer continues after
}

int StoreCount() {
  auto it = walker.storeLineCount.find(CurrentScript());
  return it == walker.storeLineCount.end() ? 0 : it->second;
}

void WalkFromHere() {
  long steps = 0;
  unsigned char lastCommand = 0;
  bool lastToLabel = false;
  int lastCommandLine = -1;
  while (!walker.ended) {
    if (++steps > walker.limits.maxStepsPerPath) {
      EndPath("does not leave the script within " + std::to_string(walker.limits.maxStepsPerPath) +
                  " steps",
              true, interp.line);
      return;
    }
    if (shell.quitRequested || shell.quitAsked) return EndPath("quits", false);
    if (shell.currentScene == SceneTitle) return EndPath("returns to the title", false);
    if (shell.currentScene == SceneStaffRoll) return EndPath("staff roll", false);
    if (shell.currentScene == SceneBlackjack) {
      TableBranch();
      continue;
    }
    // Everything the stage would finish by itself (or at a click) is finished at once.
    interp.waitFlags[WaitFlagEffect] = 0;
    interp.waitFlags[WaitFlagBackground] = 0;
    interp.waitFlags[WaitFlagMotion] = 0;
    interp.waitFlags[WaitFlagHidden] = 0;
    interp.timedWait = 0;
    input = InputState{};

    if (choice.open) {
      ChoiceBranch();
      continue;
    }
    if (interp.waitFlags[WaitFlagNameEntry]) {
      // Names are entered valid; a refused one (a script-set slot) is typed again.
      std::memcpy(names.slots[nameEntry.slot < 0 || nameEntry.slot > 9 ? 0 : nameEntry.slot],
                  "\x83\x69\x83\x69\x83\x56", 7);  // ナナシ
      input.keyHold[KeyEnter] = 1;
      walker.clicks += 1;
    } else if (interp.waitFlags[WaitFlagPage]) {
      input.mouseLeftHold = 1;
      walker.clicks += 1;
    }

    const int count = StoreCount();
    if (interp.line >= count && page.nameRefSlot == 0) {
      const bool jumped = lastToLabel && lastCommandLine >= 0;
      if (jumped) {
        interp.line = lastCommandLine;
        return EndPath(std::string("jump '") + static_cast<char>(lastCommand) +
                           "' finds no label line after it",
                       true, lastCommandLine);
      }
      return EndPath(count == 0 ? "script " + CurrentScript() + " does not exist or is empty"
                                : "runs off the end of the script",
                     true, count == 0 ? 0 : count - 1);
    }

    const bool willStep = page.nameRefSlot == 0 && !interp.waitFlags[WaitFlagNameEntry] &&
                          !interp.waitFlags[WaitFlagChoice];
    if (willStep) Reach(interp.line);
    if (willStep && ScriptByte(interp.line, interp.column) == '#') {
      const PeekedCommand peeked = PeekCommand();
      const unsigned char c = peeked.character;
      lastCommand = c;
      lastToLabel = peeked.toLabel;
      lastCommandLine = interp.line;
      if (c == 'p' && (peeked.field1 == 0 || peeked.field1 == 1)) {
        RandomBranch(peeked.field1);
        continue;
      }
      if (!ObserveValues(c)) return;
      if (c == 'I') walker.clicks += 1;  // the name typed and confirmed
    } else if (willStep) {
      lastCommand = 0;
      lastToLabel = false;
    }
    const int before = interp.line;
    interp.tick = interp.framesPerChar - 1;
    StepScript();
    CarryOutSceneRequest();  // m 0, or the script run out: the title opens
    if ((interp.line > before + 1 || interp.line < before) && interp.line < kScriptLines &&
        lastToLabel) {
      Reach(interp.line - 1);  // the label line a jump lands after
    }
  }
}

// A new game as the title starts it: from text0 (the start button), or from text1 (Enter on
// it), which takes the story on as if the practice table had just been played. Every record
// a path could have changed starts anew, and the random numbers start from the seed a new
// process has.
void StartStory(const char* name) {
  SeedRandom(1);
  shell = ShellState{};
  backgrounds = Backgrounds{};
  characters = Characters{};
  effects = Effects{};
  table = TableState{};
  cards = CardTable{};
  backlog = Backlog{};
  interp = Interpreter{};
  page = TextPage{};
  choice = ChoiceWindow{};
  nameEntry = NameEntryState{};
  gauges = StoryGauges{};
  purses = Purses{};
  input = InputState{};
  script = ScriptStore{};
  ClearVariables();
  lastingFlags = VariableTable{};
  for (auto& slot : names.slots) std::memcpy(slot, "\x83\x69\x83\x69\x83\x56", 7);  // ナナシ
  shell.currentScene = SceneStory;
  shell.quitRequested = 0;
  shell.quitAsked = 0;
  LoadScript(name);
  ResetInterpreter();
  if (std::strcmp(name, "text1") == 0) {
    FinishTutorialTable();
    walker.route = " (Enter start)";
  }
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream ss(line);
  std::string part;
  while (std::getline(ss, part, '\t')) parts.push_back(part);
  return parts;
}

}  // namespace

WalkReport WalkStory(const std::string& dataDir, const WalkLimits& limits) {
  WalkReport report;
  const std::string textDir = dataDir + "/resource/text";
  std::map<std::string, ScriptFile> files;
  if (DIR* d = opendir(textDir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
      ScriptFile file;
      Diagnostics ignored;  // the check command reports what the loader does to lines
      if (ReadScriptFile(textDir + "/" + name, file, ignored)) files[file.name] = file;
    }
    closedir(d);
  }
  std::vector<std::string> known;
  for (const auto& f : files) known.push_back(f.first);
  CheckStartScripts(textDir, known, report.diagnostics);
  if (files.find("text0") == files.end()) return report;

  walker = Walker{};
  walker.limits = limits;
  for (const auto& f : files) {
    walker.storeLineCount[f.first] = static_cast<int>(f.second.lines.size());
    std::vector<int>& numbers = walker.fileLines[f.first];
    for (const StoreLine& l : f.second.lines) numbers.push_back(l.fileLine);
  }
  walker.seen.assign(kSeenSlots, 0);
  // The game reads its data relative to the working folder.
  char startFolder[4096];
  if (GetWorkingFolder(startFolder, sizeof startFolder) != 0 ||
      SetWorkingFolder(dataDir.c_str()) != 0) {
    AddError(report.diagnostics, dataDir, 1, 1, "cannot enter the data folder");
    return report;
  }

  // Both of the title's starts, each with the paths still to play, by their outcomes (the
  // last one is played next). The second start joins the first wherever their states meet.
  for (const char* start : {"text0", "text1"}) {
    if (walker.truncated) break;
    if (files.find(start) == files.end()) continue;
    if (std::strcmp(start, "text0") != 0) walker.paths += 1;
    std::vector<std::vector<int>> pending = {{}};
    bool first = true;
    while (!pending.empty()) {
      std::vector<int> outcomes = std::move(pending.back());
      pending.pop_back();
      if (!first) {
        if (walker.paths >= walker.limits.maxPaths) {
          walker.truncated = true;
          break;
        }
        walker.paths += 1;
      }
      first = false;
      walker.decisions = outcomes;
      walker.replayed = outcomes.size();
      walker.branchesMet = 0;
      walker.newBranchCounts.clear();
      walker.ended = false;
      walker.route.clear();
      walker.clicks = 0;
      walker.pathKeys.clear();
      walker.reached.clear();
      StartStory(start);
      WalkFromHere();
      // The other outcomes of the branch points this path met first; the deepest are
      // played first, and each branch point's outcomes in order.
      for (size_t j = 0; j < walker.newBranchCounts.size(); ++j) {
        const size_t depth = outcomes.size() + j;
        for (int k = walker.newBranchCounts[j] - 1; k >= 1; --k) {
          std::vector<int> next(walker.decisions.begin(), walker.decisions.begin() + depth);
          next.push_back(k);
          pending.push_back(std::move(next));
        }
      }
    }
  }
  SetWorkingFolder(startFolder);
  report.truncated = walker.truncated;
  report.statesExplored = walker.states;
  // Conditions that never held and variables no path set before reading them.
  auto warnAt = [&](const std::pair<std::string, int>& at, const std::string& message) {
    auto f = files.find(at.first);
    if (f == files.end() || at.second < 0 || at.second >= static_cast<int>(f->second.lines.size()))
      return;
    AddWarning(report.diagnostics, f->second.path, f->second.lines[at.second].fileLine, 1, message);
  };
  for (const auto& c : walker.conditions) {
    if ((c.second & 1) == 0) warnAt(c.first, "the condition never holds on any path");
  }
  for (const auto& r : walker.reads) {
    if (!r.second)
      warnAt(r.first.first,
             "variable '" + r.first.second + "' is read here before any path sets it (it reads 0)");
  }
  const std::string records = std::move(walker.records);
  walker.records.clear();

  std::map<std::string, std::set<int>> reached;
  std::stringstream lines(records);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> p = Split(line);
    if (p.size() >= 3 && p[0] == "R") {
      reached[p[1]].insert(std::atoi(p[2].c_str()));
    } else if (p.size() >= 4 && p[0] == "P") {
      WalkPath path;
      path.clicks = std::atoi(p[1].c_str());
      path.deadEnd = p[2] == "1";
      path.end = p[3];
      path.route = p.size() > 4 ? p[4] : std::string();
      if (!path.route.empty() && path.route[0] == ' ') path.route.erase(0, 1);
      report.paths.push_back(path);
    } else if (p.size() >= 4 && p[0] == "D") {
      auto f = files.find(p[1]);
      int index = std::atoi(p[2].c_str());
      if (f != files.end() && index >= 0 && index < static_cast<int>(f->second.lines.size())) {
        AddError(report.diagnostics, f->second.path, f->second.lines[index].fileLine, 1, p[3]);
      } else {
        AddError(report.diagnostics, textDir + "/" + p[1] + ".txt", 1, 1, p[3]);
      }
    }
  }
  if (report.truncated) {
    AddWarning(report.diagnostics, textDir + "/text0.txt", 1, 1,
               "the walk stopped branching after " + std::to_string(limits.maxPaths) + " paths");
  }

  // Unreached lines, one warning per run of lines that holds more than blank lines.
  for (const auto& f : files) {
    const ScriptFile& file = f.second;
    const std::set<int>& seen = reached[f.first];
    if (seen.empty()) {
      AddWarning(report.diagnostics, file.path, 1, 1, "script " + f.first + " is never loaded");
      continue;
    }
    const int count = static_cast<int>(file.lines.size());
    int i = 0;
    while (i < count) {
      if (seen.count(i)) {
        ++i;
        continue;
      }
      int j = i;
      bool blankOnly = true;
      while (j < count && !seen.count(j)) {
        if (!file.lines[j].bytes.empty()) blankOnly = false;
        ++j;
      }
      if (!blankOnly) {
        const int first = file.lines[i].fileLine, last = file.lines[j - 1].fileLine;
        AddWarning(report.diagnostics, file.path, first, 1,
                   first == last ? "line is never reached"
                                 : "lines " + std::to_string(first) + "-" + std::to_string(last) +
                                       " are never reached");
      }
      i = j;
    }
  }
  return report;
}

void PrintWalkReport(const WalkReport& report, FILE* out) {
  int complete = 0, joined = 0, dead = 0;
  for (const WalkPath& p : report.paths) {
    if (p.deadEnd) {
      ++dead;
    } else if (p.end.compare(0, 5, "joins") == 0 || p.end.compare(0, 5, "loops") == 0) {
      ++joined;
    } else {
      ++complete;
    }
  }
  fprintf(out,
          "%zu paths: %d to an ending, %d joining an explored one, %d dead ends%s; %d states "
          "explored\n",
          report.paths.size(), complete, joined, dead,
          report.truncated ? " (search cut short)" : "", report.statesExplored);
  int k = 0;
  for (const WalkPath& p : report.paths) {
    fprintf(out, "path %d: %d clicks, %s: %s\n", ++k, p.clicks, p.end.c_str(),
            p.route.empty() ? "(no branches)" : p.route.c_str());
  }
}
