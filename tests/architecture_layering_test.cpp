// The layering of src/, read from the #include lines: modules (a folder's
// .h/.cpp pair) of different folders never include each other in a cycle, and
// only src/platform/ sees SDL or the platform's internal header. The checks run
// on the real tree and on small made-up trees that show each fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// File path relative to src/ ("shell/title.cpp") -> its text.
using SourceTree = std::map<std::string, std::string>;

constexpr size_t kMaxFiles = 2000;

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

// Every strongly connected set of modules that spans more than one folder,
// each as its sorted module names joined by spaces.
std::vector<std::string> CrossFolderCycles(const SourceTree& tree) {
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [path, text] : tree) edges[ModuleOf(path)];
  for (const auto& [path, text] : tree) {
    const std::string from = ModuleOf(path);
    for (const Include& inc : IncludesOf(text)) {
      if (inc.angled) continue;
      const std::string to = ModuleOf(inc.target);
      if (to != from && edges.count(to) != 0) edges[from].insert(to);
    }
  }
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

TEST(ArchitectureLayering, TheSourceTreeHasNoCrossFolderCycleAndNoPlatformLeak) {
  const SourceTree tree = ReadSourceTree(fs::path(HOLLOWMERE_SOURCE_DIR) / "src");
  ASSERT_GT(tree.size(), 40u) << "src/ was not found";
  ASSERT_LT(tree.size(), kMaxFiles);
  EXPECT_EQ(CrossFolderCycles(tree), std::vector<std::string>{});
  EXPECT_EQ(PlatformLeaks(tree), std::vector<std::string>{});
}

TEST(ArchitectureLayering, MadeUpTreesShowEachFault) {
  struct Case {
    const char* name;
    SourceTree tree;
    std::vector<std::string> cycles;
    std::vector<std::string> leaks;
  };
  const Case cases[] = {
      {"a layer that calls back up through a third folder",
       {{"a/x.h", ""},
        {"a/x.cpp", "#include \"a/x.h\"\n#include \"b/y.h\"\n"},
        {"b/y.h", ""},
        {"b/y.cpp", "#include \"b/y.h\"\n#  include \"c/z.h\"\n"},
        {"c/z.h", ""},
        {"c/z.cpp", "#include \"c/z.h\"\n#include \"a/x.h\"\n"}},
       {"a/x b/y c/z"},
       {}},
      {"modules of one folder may call each other",
       {{"a/x.h", "#include \"a/y.h\"\n"},
        {"a/y.h", "#include \"a/x.h\"\n"},
        {"b/z.cpp", "#include \"a/x.h\"\n"}},
       {},
       {}},
      {"a leaf header below both folders breaks the cycle",
       {{"core/state.h", ""},
        {"a/x.cpp", "#include \"core/state.h\"\n#include \"b/y.h\"\n"},
        {"b/y.h", ""},
        {"b/y.cpp", "#include \"core/state.h\"\n"}},
       {},
       {}},
      {"SDL and the internal header stay in platform/",
       {{"platform/window.cpp",
         "#include <SDL2/SDL.h>\n#include \"platform/platform_internal.h\"\n"},
        {"platform/platform_internal.h", "#include <SDL2/SDL.h>\n"},
        {"shell/loop.cpp", "#include <SDL2/SDL_mixer.h>\n"},
        {"app/main.cpp", "#include \"platform/platform_internal.h\"\n"}},
       {},
       {"app/main.cpp includes platform/platform_internal.h",
        "shell/loop.cpp includes SDL2/SDL_mixer.h"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrossFolderCycles(c.tree), c.cycles) << c.name;
    EXPECT_EQ(PlatformLeaks(c.tree), c.leaks) << c.name;
  }
}

}  // namespace
