// The layering of src/. Each folder may include and call only the folders that
// the table below allows it; anything else fails, read at two levels:
//  - includes: the #include lines of every source file;
//  - calls: the symbols of the game library's object files (nm), so that a
//    function declared in one folder's header and defined in another's source
//    counts as a call into the folder that defines it, as does a record used
//    from another folder.
// Modules (a folder's .h/.cpp pair) of different folders also never form a
// cycle, at either level, and only src/platform/ sees SDL or the platform's
// internal header. The checks run on the real tree and build, and on small
// made-up trees and symbol lists that show each fault.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders of src/, each with the folders its code may include and call:
// the layers below it (docs/architecture.md). A new folder, or a new edge,
// is added here on purpose or not at all.
using AllowedEdges = std::map<std::string, std::set<std::string>>;
const AllowedEdges kAllowedEdges = {
    {"platform", {}},
    {"core", {"platform"}},
    {"stage", {"platform", "core"}},
    {"blackjack", {"platform", "core", "stage"}},
    {"scenario", {"platform", "core", "stage", "blackjack"}},
    {"save", {"platform", "core", "stage", "blackjack", "scenario"}},
    {"shell", {"platform", "core", "stage", "blackjack", "scenario", "save"}},
    {"app", {"platform", "core", "stage", "blackjack", "scenario", "save", "shell"}},
};

// File path relative to src/ ("shell/title.cpp") -> its text.
using SourceTree = std::map<std::string, std::string>;

constexpr size_t kMaxFiles = 2000;
constexpr size_t kMaxSymbolLines = 1000000;

SourceTree ReadSourceTree(const fs::path& root) {
  SourceTree tree;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; it != end && !ec; it.increment(ec)) {
    if (tree.size() >= kMaxFiles) break;
    const fs::path& p = it->path();
    if (!it->is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    tree[fs::relative(p, root).generic_string()] = text.str();
  }
  return tree;
}

struct Include {
  std::string target;  // as written between the quotes or brackets
  bool angled = false;
};

std::vector<Include> IncludesOf(const std::string& text) {
  std::vector<Include> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    i = line.find_first_of("\"<", i + 7);
    if (i == std::string::npos) continue;
    const char close = line[i] == '"' ? '"' : '>';
    const size_t j = line.find(close, i + 1);
    if (j == std::string::npos) continue;
    out.push_back({line.substr(i + 1, j - i - 1), close == '>'});
  }
  return out;
}

std::string ModuleOf(const std::string& path) {
  return path.substr(0, path.rfind('.'));
}
std::string FolderOf(const std::string& module) {
  return module.substr(0, module.find('/'));
}

// Module -> the modules it uses.
using ModuleGraph = std::map<std::string, std::set<std::string>>;

// The folder edge from -> to, when it is one the table does not allow ("" if
// it is allowed or stays in one folder).
std::string Forbidden(const std::string& from, const std::string& to, const AllowedEdges& allowed) {
  const std::string a = FolderOf(from), b = FolderOf(to);
  if (a == b) return "";
  const auto row = allowed.find(a);
  if (row == allowed.end()) return "folder " + a + " is not in the table";
  if (allowed.count(b) == 0) return "folder " + b + " is not in the table";
  if (row->second.count(b) != 0) return "";
  return a + " may not use " + b;
}

// Every strongly connected set of modules that spans more than one folder,
// each as its sorted module names joined by spaces.
std::vector<std::string> CrossFolderCycles(ModuleGraph edges) {
  for (const auto& [from, tos] : ModuleGraph(edges))
    for (const std::string& to : tos) edges[to];
  // Tarjan's algorithm; the depth is bounded by the number of modules.
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::string> cycles;
  int counter = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = counter++;
    stack.push_back(v);
    onStack.insert(v);
    for (const std::string& w : edges[v]) {
      if (index.count(w) == 0) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.count(w) != 0) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> component;
    std::set<std::string> folders;
    for (;;) {
      const std::string w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      component.push_back(w);
      folders.insert(FolderOf(w));
      if (w == v) break;
    }
    if (folders.size() < 2) return;
    std::sort(component.begin(), component.end());
    std::string joined;
    for (const std::string& m : component) joined += (joined.empty() ? "" : " ") + m;
    cycles.push_back(joined);
  };
  for (const auto& entry : edges)
    if (index.count(entry.first) == 0) visit(entry.first);
  return cycles;
}

// ---- The include level ----

ModuleGraph IncludeGraph(const SourceTree& tree) {
  ModuleGraph edges;
  for (const auto& [path, text] : tree) edges[ModuleOf(path)];
  for (const auto& [path, text] : tree) {
    const std::string from = ModuleOf(path);
    for (const Include& inc : IncludesOf(text)) {
      if (inc.angled) continue;
      const std::string to = ModuleOf(inc.target);
      if (to != from && edges.count(to) != 0) edges[from].insert(to);
    }
  }
  return edges;
}

// Every include of a src/ header across a folder edge the table does not allow.
std::vector<std::string> ForbiddenIncludes(const SourceTree& tree, const AllowedEdges& allowed) {
  std::vector<std::string> out;
  for (const auto& [path, text] : tree) {
    for (const Include& inc : IncludesOf(text)) {
      if (inc.angled || tree.count(inc.target) == 0) continue;
      const std::string why = Forbidden(path, inc.target, allowed);
      if (!why.empty()) out.push_back(path + " includes " + inc.target + " (" + why + ")");
    }
  }
  return out;
}

// Files outside platform/ that include SDL or the platform's internal header.
std::vector<std::string> PlatformLeaks(const SourceTree& tree) {
  std::vector<std::string> leaks;
  for (const auto& [path, text] : tree) {
    if (FolderOf(path) == "platform") continue;
    for (const Include& inc : IncludesOf(text)) {
      const bool sdl = inc.target.rfind("SDL", 0) == 0;
      const bool internal = inc.target == "platform/platform_internal.h";
      if (sdl || internal) leaks.push_back(path + " includes " + inc.target);
    }
  }
  return leaks;
}

// ---- The call level ----

// What nm says of the object files: per module, the symbols it defines and
// the ones it uses from elsewhere.
struct Symbols {
  std::map<std::string, std::string> definedBy;         // symbol -> module
  std::map<std::string, std::set<std::string>> usedBy;  // module -> symbols
  std::set<std::string> modules;                        // every module listed
  std::vector<std::string> unplaced;                    // objects outside src/
};

// The module of an object file built from src/FOLDER/NAME.cpp
// (".../src/FOLDER/NAME.cpp.o"), or "".
std::string ModuleOfObject(const std::string& object) {
  const size_t src = object.rfind("/src/");
  if (src == std::string::npos) return "";
  std::string rest = object.substr(src + 5);
  const size_t cpp = rest.rfind(".cpp");
  if (cpp == std::string::npos || rest.find('/') == std::string::npos) return "";
  return rest.substr(0, cpp);
}

// Reads the POSIX listing of `nm -P -A`: "OBJECT: SYMBOL TYPE [VALUE SIZE]".
// Global code and data (T, D, B, R) count as definitions; weak ones (inline
// functions and templates, which every user holds a copy of) do not.
Symbols ParseSymbols(const std::string& listing) {
  Symbols out;
  std::set<std::string> unplaced;
  std::istringstream lines(listing);
  std::string line;
  for (size_t n = 0; n < kMaxSymbolLines && std::getline(lines, line); ++n) {
    const size_t colon = line.rfind(": ");
    if (colon == std::string::npos) continue;
    const std::string module = ModuleOfObject(line.substr(0, colon));
    std::istringstream fields(line.substr(colon + 2));
    std::string symbol, type;
    if (!(fields >> symbol >> type) || type.size() != 1) continue;
    if (module.empty()) {
      unplaced.insert(line.substr(0, colon));
      continue;
    }
    out.modules.insert(module);
    if (type == "U")
      out.usedBy[module].insert(symbol);
    else if (type == "T" || type == "D" || type == "B" || type == "R")
      out.definedBy[symbol] = module;
  }
  out.unplaced.assign(unplaced.begin(), unplaced.end());
  return out;
}

std::string Demangled(const std::string& symbol) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : symbol;
}

ModuleGraph CallGraph(const Symbols& symbols) {
  ModuleGraph edges;
  for (const auto& [module, used] : symbols.usedBy) {
    edges[module];
    for (const std::string& symbol : used) {
      const auto def = symbols.definedBy.find(symbol);
      if (def != symbols.definedBy.end() && def->second != module)
        edges[module].insert(def->second);
    }
  }
  return edges;
}

// Every module that uses a symbol of a module across a folder edge the table
// does not allow, with the first such symbol by name.
std::vector<std::string> ForbiddenCalls(const Symbols& symbols, const AllowedEdges& allowed) {
  std::map<std::string, std::string> firstSymbol;  // "from -> to" -> symbol
  for (const auto& [module, used] : symbols.usedBy) {
    for (const std::string& symbol : used) {
      const auto def = symbols.definedBy.find(symbol);
      if (def == symbols.definedBy.end()) continue;
      const std::string why = Forbidden(module, def->second, allowed);
      if (why.empty()) continue;
      const std::string edge = module + " uses " + def->second + " (" + why + ")";
      if (firstSymbol.count(edge) == 0) firstSymbol[edge] = Demangled(symbol);
    }
  }
  std::vector<std::string> out;
  for (const auto& [edge, symbol] : firstSymbol) out.push_back(edge + ": " + symbol);
  return out;
}

// The object files of the game library, as the build lists them.
std::vector<std::string> GameObjects() {
  std::ifstream in(HOLLOWMERE_CORE_OBJECTS);
  std::vector<std::string> objects;
  std::string line;
  while (objects.size() < kMaxFiles && std::getline(in, line))
    if (!line.empty()) objects.push_back(line);
  return objects;
}

// `nm -P -A` of the objects; "" when nm cannot be run.
std::string NmListing(const std::vector<std::string>& objects) {
  std::string command = std::string("'") + HOLLOWMERE_NM + "' -P -A";
  for (const std::string& object : objects) {
    if (object.find('\'') != std::string::npos) return "";
    command += " '" + object + "'";
  }
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : "";
}

TEST(ArchitectureLayering, IncludesFollowTheTableAndPlatformStaysInside) {
  const SourceTree tree = ReadSourceTree(fs::path(HOLLOWMERE_SOURCE_DIR) / "src");
  ASSERT_GT(tree.size(), 40u) << "src/ was not found";
  ASSERT_LT(tree.size(), kMaxFiles);
  EXPECT_EQ(ForbiddenIncludes(tree, kAllowedEdges), std::vector<std::string>{});
  EXPECT_EQ(CrossFolderCycles(IncludeGraph(tree)), std::vector<std::string>{});
  EXPECT_EQ(PlatformLeaks(tree), std::vector<std::string>{});
}

TEST(ArchitectureLayering, CallsFollowTheTable) {
  const std::vector<std::string> objects = GameObjects();
  ASSERT_GT(objects.size(), 40u) << "the object list " << HOLLOWMERE_CORE_OBJECTS;
  const std::string listing = NmListing(objects);
  ASSERT_FALSE(listing.empty()) << HOLLOWMERE_NM << " could not list the objects";
  const Symbols symbols = ParseSymbols(listing);
  EXPECT_EQ(symbols.unplaced, std::vector<std::string>{}) << "objects not built from src/";
  EXPECT_GT(symbols.modules.size(), 40u) << "nm listed too few of the objects";
  EXPECT_EQ(ForbiddenCalls(symbols, kAllowedEdges), std::vector<std::string>{});
  EXPECT_EQ(CrossFolderCycles(CallGraph(symbols)), std::vector<std::string>{});
}

TEST(ArchitectureLayering, MadeUpTreesShowEachIncludeFault) {
  struct Case {
    const char* name;
    SourceTree tree;
    std::vector<std::string> forbidden;
    std::vector<std::string> cycles;
    std::vector<std::string> leaks;
  };
  const Case cases[] = {
      {"the stage reaching up to the shell, with no cycle",
       {{"stage/effects.cpp", "#include \"stage/effects.h\"\n#include \"shell/title.h\"\n"},
        {"stage/effects.h", ""},
        {"shell/title.h", ""}},
       {"stage/effects.cpp includes shell/title.h (stage may not use shell)"},
       {},
       {}},
      {"a layer that calls back up through a third folder",
       {{"core/x.h", ""},
        {"core/x.cpp", "#include \"core/x.h\"\n#include \"stage/y.h\"\n"},
        {"stage/y.h", ""},
        {"stage/y.cpp", "#include \"stage/y.h\"\n#  include \"shell/z.h\"\n"},
        {"shell/z.h", ""},
        {"shell/z.cpp", "#include \"shell/z.h\"\n#include \"core/x.h\"\n"}},
       {"core/x.cpp includes stage/y.h (core may not use stage)",
        "stage/y.cpp includes shell/z.h (stage may not use shell)"},
       {"core/x shell/z stage/y"},
       {}},
      {"a folder missing from the table",
       {{"extra/x.cpp", "#include \"core/state.h\"\n"}, {"core/state.h", ""}},
       {"extra/x.cpp includes core/state.h (folder extra is not in the table)"},
       {},
       {}},
      {"modules of one folder may include each other; a layer includes those below",
       {{"scenario/x.h", "#include \"scenario/y.h\"\n#include \"core/state.h\"\n"},
        {"scenario/y.h", "#include \"scenario/x.h\"\n"},
        {"core/state.h", "#include <stdint.h>\n"},
        {"shell/z.cpp", "#include \"scenario/x.h\"\n#include \"core/state.h\"\n"}},
       {},
       {},
       {}},
      {"SDL and the internal header stay in platform/",
       {{"platform/window.cpp",
         "#include <SDL2/SDL.h>\n#include \"platform/platform_internal.h\"\n"},
        {"platform/platform_internal.h", "#include <SDL2/SDL.h>\n"},
        {"shell/loop.cpp", "#include <SDL2/SDL_mixer.h>\n"},
        {"app/main.cpp", "#include \"platform/platform_internal.h\"\n"}},
       {},
       {},
       {"app/main.cpp includes platform/platform_internal.h",
        "shell/loop.cpp includes SDL2/SDL_mixer.h"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ForbiddenIncludes(c.tree, kAllowedEdges), c.forbidden) << c.name;
    EXPECT_EQ(CrossFolderCycles(IncludeGraph(c.tree)), c.cycles) << c.name;
    EXPECT_EQ(PlatformLeaks(c.tree), c.leaks) << c.name;
  }
}

TEST(ArchitectureLayering, MadeUpSymbolListsShowEachCallFault) {
  struct Case {
    const char* name;
    const char* listing;
    std::vector<std::string> forbidden;
    std::vector<std::string> cycles;
  };
  const Case cases[] = {
      {"a function declared in the caller's folder but defined in one above",
       "/b/o.dir/src/scenario/backlog.cpp.o: _Z17TakeRollbackPointi U\n"
       "/b/o.dir/src/save/rollback.cpp.o: _Z17TakeRollbackPointi T 0 40\n",
       {"scenario/backlog uses save/rollback (scenario may not use save): "
        "TakeRollbackPoint(int)"},
       {}},
      {"a record defined above and a function of it, round three folders",
       "/b/o.dir/src/blackjack/table.cpp.o: _Z10LoadScriptPKc U\n"
       "/b/o.dir/src/scenario/script_store.cpp.o: _Z10LoadScriptPKc T 0 40\n"
       "/b/o.dir/src/scenario/script_store.cpp.o: _Z19NoteRollbackBarrierv U\n"
       "/b/o.dir/src/save/rollback.cpp.o: _Z19NoteRollbackBarrierv T 0 10\n"
       "/b/o.dir/src/save/rollback.cpp.o: purses U\n"
       "/b/o.dir/src/blackjack/table.cpp.o: purses B 0 12\n",
       {"blackjack/table uses scenario/script_store (blackjack may not use scenario): "
        "LoadScript(char const*)",
        "scenario/script_store uses save/rollback (scenario may not use save): "
        "NoteRollbackBarrier()"},
       {"blackjack/table save/rollback scenario/script_store"}},
      {"calls downwards, and inline functions every user holds a copy of",
       "/b/o.dir/src/shell/title.cpp.o: _Z10LoadScriptPKc U\n"
       "/b/o.dir/src/shell/title.cpp.o: _Z9ScriptEndv W 0 10\n"
       "/b/o.dir/src/scenario/script_store.cpp.o: _Z10LoadScriptPKc T 0 40\n"
       "/b/o.dir/src/scenario/script_store.cpp.o: _Z9ScriptEndv W 0 10\n"
       "/b/o.dir/src/scenario/script_store.cpp.o: interp U\n"
       "/b/o.dir/src/core/story_state.cpp.o: interp B 0 200\n",
       {},
       {}},
      {"symbols no object defines (the C library, SDL) are no edge",
       "/b/o.dir/src/core/scene.cpp.o: memcpy U\n"
       "/b/o.dir/src/platform/window.cpp.o: SDL_CreateWindow U\n",
       {},
       {}},
  };
  for (const Case& c : cases) {
    const Symbols symbols = ParseSymbols(c.listing);
    EXPECT_EQ(symbols.unplaced, std::vector<std::string>{}) << c.name;
    EXPECT_EQ(ForbiddenCalls(symbols, kAllowedEdges), c.forbidden) << c.name;
    EXPECT_EQ(CrossFolderCycles(CallGraph(symbols)), c.cycles) << c.name;
  }
  EXPECT_EQ(ParseSymbols("/b/o.dir/tools/walk.cpp.o: main T 0 9\n").unplaced,
            std::vector<std::string>{"/b/o.dir/tools/walk.cpp.o"});
}

}  // namespace
