#include "script/graph.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "blackjack/table_outcomes.h"
#include "scenario/command_table.h"
#include "script/compile.h"
#include "script/script_file.h"

// The graph is built from the scripts alone. Each script is cut into blocks: a block starts
// at line 0, at every label line and after every line that leaves the line order (a jump, a
// choice with its options, a comparison, a random jump, a script load, a scene change, a
// quit). A block's last line decides where the story goes next.
//
// Blackjack tables hand back to a script chosen by their outcome and by how many tables
// came before, so reachability is followed with the table stage: 0 before the practice
// table, 1 after it (where the title's Enter start also begins), 2 after the second table.

namespace {

constexpr int kMaxBlocks = 20000;
constexpr int kStages = kTableStages;

struct Command {
  char c = 0;
  std::vector<std::string> fields;  // fields[0] is the command character's field
};

struct Edge {
  std::string to;  // node id
  std::string label;
  std::string style;
};

struct Block {
  std::string script;
  int first = 0, last = 0;  // store lines
  int firstFile = 0, lastFile = 0;
  std::string snippet;
  std::vector<std::string> flagsSet;  // lasting flags set in the block (#v,$name)
  bool endsWithTable = false;
  std::vector<Edge> edges;  // every edge but the tables'
  bool reached[kStages] = {};
};

Command ParseAt(const std::string& line, size_t hash) {
  Command c;
  c.fields.emplace_back();
  for (size_t pos = hash + 1; pos < line.size() && line[pos] != '/';) {
    c.fields.back().push_back(line[pos]);
    if (pos + 1 < line.size() && line[pos + 1] == ',') {
      pos += 2;
      c.fields.emplace_back();
    } else {
      ++pos;
    }
  }
  c.c = c.fields[0].empty() ? 0 : c.fields[0][0];
  return c;
}

// The command on a line: at its start, or inline after its text.
bool CommandOf(const std::string& line, Command* out) {
  size_t hash = std::string::npos;
  for (size_t i = 0; i < line.size();) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (b == '#') {
      hash = i;
      break;
    }
    i += b == '%' ? 2 : CharSizeAt(line, i);
  }
  if (hash == std::string::npos) return false;
  *out = ParseAt(line, hash);
  return true;
}

int Num(const Command& c, size_t k) {
  if (k >= c.fields.size()) return 0;
  return std::atoi(c.fields[k].c_str());
}

// The command's flow as the command table gives it; unknown commands fall through.
CommandFlow FlowOfCommand(const Command& c) {
  const CommandRule* rule = FindCommand(static_cast<unsigned char>(c.c));
  if (rule == nullptr) return {Flow::FallsThrough, 0};
  const char* fields[kMaxCommandFields + 1] = {};
  const int count = static_cast<int>(std::min(c.fields.size(), std::size(fields)));
  for (int k = 0; k < count; ++k) fields[k] = c.fields[k].c_str();
  return FlowOf(*rule, fields, count);
}

// The first character of field k, or 0.
char FirstOf(const Command& c, int k) {
  return k > 0 && static_cast<size_t>(k) < c.fields.size() && !c.fields[k].empty() ? c.fields[k][0]
                                                                                   : 0;
}

bool IsLabelLine(const std::string& line, char label) {
  return line.size() > 3 && line[0] == '#' && (line[1] == 's' || line[1] == 'j') &&
         line[3] == label;
}

std::string Quote(const std::string& utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    if (ch == '"' || ch == '\\') out.push_back('\\');
    if (ch == '\n') {
      out += "\\n";
      continue;
    }
    out.push_back(ch);
  }
  return out + "\"";
}

// At most `chars` characters of UTF-8 text, with an ellipsis when cut.
std::string Shorten(const std::string& utf8, int chars) {
  int count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (++count > chars) return utf8.substr(0, i) + "\xE2\x80\xA6";
  }
  return utf8;
}

class GraphBuilder {
 public:
  explicit GraphBuilder(const std::map<std::string, ScriptFile>& files) : files_(files) {}

  std::string Build() {
    for (const auto& f : files_) CutScript(f.second);
    for (size_t b = 0; b < blocks_.size(); ++b) Connect(static_cast<int>(b));
    Reach();
    return Write();
  }

 private:
  void CutScript(const ScriptFile& file) {
    const int count = static_cast<int>(file.lines.size());
    firstBlock_[file.name] = static_cast<int>(blocks_.size());
    for (int i = 0; i < count && static_cast<int>(blocks_.size()) < kMaxBlocks;) {
      // Where this block ends: before a label line, or at a line that leaves the order.
      int end = i;
      for (;; ++end) {
        const std::string& line = file.lines[end].bytes;
        Command c;
        const bool command = CommandOf(line, &c);
        if (command && c.c == 'S') {
          // The options belong to the choice.
          int used = 0;
          const int n = std::max(1, std::min(5, Num(c, 1)));
          for (int k = 0; k < n && end + used + 1 < count; ++k) {
            ++used;
            const std::string& option = file.lines[end + used].bytes;
            if (option.size() > 1 && option[0] == '@' && option[1] == '2') ++used;
          }
          end = std::min(count - 1, end + used);
          break;
        }
        // A condition and a call end their block too: the story may go on elsewhere.
        const Flow flow = command ? FlowOfCommand(c).flow : Flow::FallsThrough;
        const bool leaves =
            command && (LeavesLineOrder(flow) || flow == Flow::MayJump || flow == Flow::Calls);
        if (leaves || end + 1 >= count) break;
        const std::string& next = file.lines[end + 1].bytes;
        if (next.size() > 3 && next[0] == '#' && (next[1] == 's' || next[1] == 'j')) break;
      }
      Block block;
      block.script = file.name;
      block.first = i;
      block.last = end;
      block.firstFile = file.lines[i].fileLine;
      block.lastFile = file.lines[end].fileLine;
      for (int k = i; k <= end; ++k) {
        Command v;
        if (CommandOf(file.lines[k].bytes, &v) && v.c == 'v' && v.fields.size() > 1 &&
            !v.fields[1].empty() && v.fields[1][0] == '$')
          block.flagsSet.push_back(v.fields[1]);
      }
      for (int k = i; k <= end && block.snippet.empty(); ++k) {
        const std::string& line = file.lines[k].bytes;
        if (line.empty() || line[0] == '#' || line[0] == '@') continue;
        block.snippet = Shorten(SjisTextToUtf8(line.substr(0, line.find('#'))), 22);
      }
      blocks_.push_back(block);
      i = end + 1;
    }
    lastBlock_[file.name] = static_cast<int>(blocks_.size()) - 1;
  }

  std::string BlockId(int b) const { return "b" + std::to_string(b); }

  // The block holding store line `line` of a script; -1 when none.
  int BlockAt(const std::string& script, int line) const {
    auto first = firstBlock_.find(script);
    auto last = lastBlock_.find(script);
    if (first == firstBlock_.end() || last == lastBlock_.end()) return -1;
    for (int b = first->second; b <= last->second; ++b) {
      if (blocks_[b].first <= line && line <= blocks_[b].last) return b;
    }
    return -1;
  }

  std::string DeadEnd(const std::string& why) {
    const std::string id = "dead" + std::to_string(deadEnds_.size());
    deadEnds_.push_back({id, why});
    return id;
  }

  // The node a jump to `label` from `line` lands on.
  std::string JumpTarget(const Block& from, char label) {
    const ScriptFile& file = files_.at(from.script);
    for (int k = from.last + 1; k < static_cast<int>(file.lines.size()); ++k) {
      if (IsLabelLine(file.lines[k].bytes, label)) return BlockId(BlockAt(from.script, k));
    }
    return DeadEnd(std::string("no label line '") + label + "' after " + from.script + ":" +
                   std::to_string(from.lastFile));
  }

  // A jump back lands on the nearest label line above the block; a call on the next label
  // line below, or else the first from the top.
  std::string TargetAround(const Block& from, char label, bool backOnly) {
    const ScriptFile& file = files_.at(from.script);
    const int count = static_cast<int>(file.lines.size());
    if (!backOnly) {
      for (int k = from.last + 1; k < count; ++k)
        if (IsLabelLine(file.lines[k].bytes, label)) return BlockId(BlockAt(from.script, k));
      for (int k = 0; k <= from.last && k < count; ++k)
        if (IsLabelLine(file.lines[k].bytes, label)) return BlockId(BlockAt(from.script, k));
    } else {
      for (int k = from.last - 1; k >= 0; --k)
        if (IsLabelLine(file.lines[k].bytes, label)) return BlockId(BlockAt(from.script, k));
    }
    return DeadEnd(std::string("no label line '") + label + "' for " + from.script + ":" +
                   std::to_string(from.lastFile));
  }

  // A condition as its edge says it: "scarf = 1".
  static std::string ConditionText(const Command& c, size_t first) {
    std::string text;
    for (size_t k = first; k < first + 3 && k < c.fields.size(); ++k)
      text += (text.empty() ? "" : " ") + SjisTextToUtf8(c.fields[k]);
    return text;
  }

  std::string ScriptStart(const std::string& name) {
    auto it = firstBlock_.find(name);
    if (it == firstBlock_.end() || it->second > lastBlock_[name]) {
      return DeadEnd("script " + name + " does not exist");
    }
    return BlockId(it->second);
  }

  void Connect(int b) {
    Block& block = blocks_[b];
    const ScriptFile& file = files_.at(block.script);
    // A choice's S line stands before its options at the end of the block; otherwise the
    // block's last line decides.
    int at = -1;
    Command c;
    bool command = false;
    for (int k = block.first; k <= block.last; ++k) {
      const std::string& line = file.lines[k].bytes;
      Command probe;
      if (!line.empty() && line[0] != '@' && CommandOf(line, &probe) && probe.c == 'S') {
        at = k;
        c = probe;
        command = true;
        break;
      }
    }
    if (at < 0) {
      at = block.last;
      command = CommandOf(file.lines[at].bytes, &c);
    }
    std::vector<Edge>& edges = block.edges;
    auto fallThrough = [&]() {
      if (b + 1 <= lastBlock_[block.script]) {
        edges.push_back({BlockId(b + 1), "", ""});
      } else {
        edges.push_back({DeadEnd("runs off the end of " + block.script), "", ""});
      }
    };
    if (!command) {
      fallThrough();
      return;
    }
    const CommandFlow flow = FlowOfCommand(c);
    switch (flow.flow) {
      case Flow::FallsThrough:
      case Flow::Waits:
      case Flow::LabelLine:
        fallThrough();
        return;
      case Flow::Jumps:
        if (flow.target > 0) {
          edges.push_back({JumpTarget(block, FirstOf(c, flow.target)), "", ""});
          return;
        }
        break;
      case Flow::GoesBack: {
        // Back by the count in the target field (the interpreter then steps one line on),
        // or without one to the script's second line.
        const int back = flow.target > 0 ? Num(c, static_cast<size_t>(flow.target)) : 0;
        if (flow.target > 0 && back < 2) {
          fallThrough();
          return;
        }
        const int line = flow.target > 0 ? std::max(0, at - back + 1) : 1;
        const int to = line > LastLine(block.script) ? -1 : BlockAt(block.script, line);
        edges.push_back(
            {to < 0 ? DeadEnd("runs off the end of " + block.script) : BlockId(to), "", ""});
        return;
      }
      case Flow::LoadsScript:
        if (flow.target > 0) {
          const size_t k = static_cast<size_t>(flow.target);
          edges.push_back({ScriptStart(k < c.fields.size() ? c.fields[k] : ""), "", "dashed"});
          return;
        }
        break;
      case Flow::EndsStory:
        break;
      case Flow::MayJump:
        edges.push_back({JumpTarget(block, FirstOf(c, flow.target)), ConditionText(c, 1), ""});
        fallThrough();
        edges.back().label = "otherwise";
        return;
      case Flow::JumpsBack:
        edges.push_back({TargetAround(block, FirstOf(c, flow.target), true), "back", ""});
        return;
      case Flow::Calls:
        edges.push_back({TargetAround(block, FirstOf(c, flow.target), false), "call", "dotted"});
        fallThrough();
        edges.back().label = "after its return";
        return;
      case Flow::Returns:
        return;  // back after its call, drawn as the call's own edge
    }
    // Flows whose targets the command picks as it runs, and the story's endings.
    switch (c.c) {
      case 'i': {
        const bool table = Num(c, 4) == 0;
        edges.push_back({JumpTarget(block, '1'), table ? "hit" : "yes", ""});
        edges.push_back({JumpTarget(block, '0'), table ? "miss" : "no", ""});
        break;
      }
      case 'p':
        for (char label : {'3', '4', '5'}) edges.push_back({JumpTarget(block, label), "1/3", ""});
        break;
      case 'S': {
        const int n = std::max(1, std::min(5, Num(c, 1)));
        int used = 0;
        for (int k = 0; k < n; ++k) {
          ++used;
          std::string text;
          if (at + used < static_cast<int>(file.lines.size())) {
            const std::string& option = file.lines[at + used].bytes;
            text = option.size() > 2 ? option.substr(2) : std::string();
            if (option.size() > 1 && option[1] == '2') ++used;
          }
          Edge e{JumpTarget(block, static_cast<char>('0' + k)), "", "bold"};
          e.label = Shorten(SjisTextToUtf8(text), 18);
          // The answer goes on after its label line, in the block that the label starts.
          edges.push_back(e);
        }
        break;
      }
      case 'm':
        if (Num(c, 1) == 0) {
          edges.push_back({"title", "", ""});
        } else if (Num(c, 1) == 2) {
          block.endsWithTable = true;
        } else if (Num(c, 1) == 3) {
          edges.push_back({"staffroll", "", ""});
        } else {
          fallThrough();
        }
        break;
      case ';':
        edges.push_back({"quit", "", ""});
        break;
      default:
        fallThrough();
        break;
    }
  }

  int LastLine(const std::string& script) const {
    auto it = files_.find(script);
    return it == files_.end() ? 0 : static_cast<int>(it->second.lines.size()) - 1;
  }

  // The outcomes of the table at a stage, in the order the map lists them.
  static std::vector<const TableOutcome*> TableOutcomes(int stage) {
    std::vector<const TableOutcome*> outcomes;
    for (const TableOutcome* o = TableOutcomesBegin(); o != TableOutcomesEnd(); ++o) {
      if (o->stage == stage) outcomes.push_back(o);
    }
    return outcomes;
  }

  // Follows every edge from the two starts, with the table stage.
  void Reach() {
    std::deque<std::pair<int, int>> queue;
    auto visit = [&](int b, int stage) {
      if (b < 0 || b >= static_cast<int>(blocks_.size()) || blocks_[b].reached[stage]) return;
      blocks_[b].reached[stage] = true;
      queue.push_back({b, stage});
    };
    auto startOf = [&](const char* name) {
      auto it = firstBlock_.find(name);
      return it == firstBlock_.end() || it->second > lastBlock_[name] ? -1 : it->second;
    };
    visit(startOf("text0"), 0);
    visit(startOf("text1"), 1);
    for (size_t guard = 0; !queue.empty() && guard < blocks_.size() * kStages + 1; ++guard) {
      const auto [b, stage] = queue.front();
      queue.pop_front();
      for (const Edge& e : blocks_[b].edges) {
        if (e.to.size() > 1 && e.to[0] == 'b') visit(std::atoi(e.to.c_str() + 1), stage);
      }
      if (blocks_[b].endsWithTable) {
        for (const TableOutcome* o : TableOutcomes(stage)) visit(startOf(o->script), o->nextStage);
      }
    }
  }

  std::string Write() {
    std::string dot =
        "digraph story {\n"
        "  graph [rankdir=TB, fontname=\"IPAexGothic,sans-serif\", fontsize=12, "
        "nodesep=0.3, ranksep=0.35, labeljust=l];\n"
        "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#eef3fb\", color=\"#3a4a72\", "
        "fontname=\"IPAexGothic,sans-serif\", fontsize=10];\n"
        "  edge [color=\"#3a4a72\", fontname=\"IPAexGothic,sans-serif\", fontsize=9];\n";
    dot += "  text0start [label=\"Start (click)\", shape=oval, fillcolor=\"#d9b35b\"];\n";
    dot += "  text1start [label=\"Start (Enter)\", shape=oval, fillcolor=\"#d9b35b\"];\n";
    bool title = false, staffroll = false, quit = false;
    for (const auto& f : files_) {
      auto first = firstBlock_.find(f.first);
      if (first == firstBlock_.end() || first->second > lastBlock_[f.first]) continue;
      dot += "  subgraph " + Quote("cluster_" + f.first) + " {\n    label=" + Quote(f.first) +
             "; style=\"rounded\"; color=\"#9cc2e6\";\n";
      for (int b = first->second; b <= lastBlock_[f.first]; ++b) {
        const Block& block = blocks_[b];
        bool reached = false;
        for (bool r : block.reached) reached = reached || r;
        std::string label = f.first + ":" + std::to_string(block.firstFile);
        if (block.lastFile != block.firstFile) label += "-" + std::to_string(block.lastFile);
        if (!block.snippet.empty()) label += "\n" + block.snippet;
        for (const std::string& flag : block.flagsSet) label += "\nsets " + flag;
        // The staff roll marks the ending that ran it as seen ($ and the script's name).
        if (block.edges.size() == 1 && block.edges[0].to == "staffroll")
          label += "\nroll marks $" + block.script + " seen";
        if (!reached) label += "\n(never reached)";
        dot +=
            "    " + BlockId(b) + " [label=" + Quote(label) +
            (reached ? (block.flagsSet.empty() ? "" : ", fillcolor=\"#f5e2b0\"")
                     : ", style=\"rounded,dashed\", fillcolor=\"#ffffff\", fontcolor=\"#8a8a8a\"") +
            "];\n";
      }
      dot += "  }\n";
    }
    auto startEdge = [&](const char* node, const char* script) {
      auto it = firstBlock_.find(script);
      if (it != firstBlock_.end() && it->second <= lastBlock_[script]) {
        dot += std::string("  ") + node + " -> " + BlockId(it->second) + ";\n";
      } else {
        dot += std::string("  ") + node + " -> " +
               DeadEnd(std::string("start script ") + script + " is missing") + ";\n";
      }
    };
    startEdge("text0start", "text0");
    startEdge("text1start", "text1");
    int tables = 0;
    for (size_t b = 0; b < blocks_.size(); ++b) {
      const Block& block = blocks_[b];
      for (const Edge& e : block.edges) {
        title = title || e.to == "title";
        staffroll = staffroll || e.to == "staffroll";
        quit = quit || e.to == "quit";
        std::string attrs;
        if (!e.label.empty()) attrs += "label=" + Quote(e.label);
        if (!e.style.empty()) attrs += std::string(attrs.empty() ? "" : ", ") + "style=" + e.style;
        dot += "  " + BlockId(static_cast<int>(b)) + " -> " + e.to +
               (attrs.empty() ? "" : " [" + attrs + "]") + ";\n";
      }
      if (!block.endsWithTable) continue;
      bool any = false;
      for (int stage = 0; stage < kStages; ++stage) {
        if (!block.reached[stage]) continue;
        any = true;
        const std::string id = "table" + std::to_string(tables++);
        dot += "  " + id + " [label=" +
               Quote(std::string("Blackjack: ") + TableStageName(static_cast<TableStage>(stage))) +
               ", shape=hexagon, fillcolor=\"#1b5a47\", fontcolor=\"#ffffff\"];\n";
        dot += "  " + BlockId(static_cast<int>(b)) + " -> " + id + ";\n";
        for (const TableOutcome* o : TableOutcomes(stage)) {
          dot += "  " + id + " -> " + ScriptStart(o->script) + " [label=" + Quote(o->what) +
                 ", style=dashed];\n";
        }
      }
      if (!any) {
        const std::string id = "table" + std::to_string(tables++);
        dot += "  " + id +
               " [label=\"Blackjack table\\n(never reached)\", shape=hexagon, style=dashed];\n";
        dot += "  " + BlockId(static_cast<int>(b)) + " -> " + id + ";\n";
      }
    }
    if (title) dot += "  title [label=\"Title screen\", shape=oval, fillcolor=\"#c9cdd8\"];\n";
    if (staffroll) {
      dot += "  staffroll [label=\"Staff roll\", shape=doubleoctagon, fillcolor=\"#f5b857\"];\n";
    }
    if (quit) dot += "  quit [label=\"Quit\", shape=oval, fillcolor=\"#c9cdd8\"];\n";
    for (const auto& d : deadEnds_) {
      dot += "  " + d.first + " [label=" + Quote("Dead end\n" + d.second) +
             ", shape=octagon, fillcolor=\"#f4c7c7\", color=\"#b8324a\"];\n";
    }
    dot += "}\n";
    return dot;
  }

  const std::map<std::string, ScriptFile>& files_;
  std::vector<Block> blocks_;
  std::map<std::string, int> firstBlock_, lastBlock_;
  std::vector<std::pair<std::string, std::string>> deadEnds_;
};

}  // namespace

std::string StoryGraphDot(const std::string& dataDir, Diagnostics& out) {
  const std::string textDir = dataDir + "/resource/text";
  std::map<std::string, ScriptFile> files;
  if (DIR* d = opendir(textDir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
      ScriptFile file;
      Diagnostics ignored;  // the check command reports what the loader does to lines
      if (ReadScriptFile(textDir + "/" + name, file, ignored) && !file.utf8Source) {
        files[file.name] = file;
      }
    }
    closedir(d);
  }
  if (files.empty()) {
    AddError(out, textDir, 1, 1, "no compiled scripts (*.txt) in this folder");
  }
  return GraphBuilder(files).Build();
}
