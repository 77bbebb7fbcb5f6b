// hollowmere-script: the story authors' command-line tool.
//   build SRC... -o DIR            compile UTF-8 scripts to the game's Shift-JIS, CR LF files
//   check [--data DIR] [--source SRC_DIR] PATH...
//                                  report what the loader and interpreter would do wrong
//   walk [--source SRC_DIR] DIR    play every path of the story from "text0", headless
//   graph DIR [-o FILE]            the story's map as Graphviz DOT, and SVG through dot
//   new DIR                        make a small playable story to start from
//   commands                       the list of script commands, as Markdown
// With --source, diagnostics name the UTF-8 source of each compiled script.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <direct.h>
#include <process.h>

#include "platform/windows_api.h"
#else
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/story_settings.h"
#include "script/check.h"
#include "script/command_list.h"
#include "script/compile.h"
#include "script/diagnostics.h"
#include "script/graph.h"
#include "script/script_file.h"
#include "script/walk.h"

namespace {

void PrintUsage() {
  fprintf(stderr,
          "usage: hollowmere-script build SRC... -o DIR\n"
          "       hollowmere-script check [--data GAME_DIR] [--source SRC_DIR] DIR_OR_FILE...\n"
          "       hollowmere-script walk [--source SRC_DIR] GAME_DIR\n"
          "       hollowmere-script graph GAME_DIR [-o MAP.svg|MAP.dot]\n"
          "       hollowmere-script new DIR\n"
          "       hollowmere-script commands\n");
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void PrintAll(const Diagnostics& all) {
  for (const Diagnostic& d : all) fprintf(stderr, "%s\n", FormatDiagnostic(d).c_str());
}

int MakeOneFolder(const std::string& path) {
#ifdef _WIN32
  return _mkdir(path.c_str());
#else
  return mkdir(path.c_str(), 0777);
#endif
}

// Creates a folder and the folders above it; false (with errno set) when it cannot.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && MakeOneFolder(part) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

int RunBuild(const std::vector<std::string>& args) {
  std::vector<std::string> sources;
  std::string outDir;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      outDir = args[++i];
    } else {
      sources.push_back(args[i]);
    }
  }
  if (outDir.empty() || sources.empty()) {
    PrintUsage();
    return 2;
  }
  if (!MakeFolders(outDir)) {
    fprintf(stderr, "%s: cannot create the output folder: %s\n", outDir.c_str(), strerror(errno));
    return 1;
  }
  Diagnostics all;
  bool failed = false;
  for (const std::string& src : sources) {
    std::string text;
    if (!ReadWholeFile(src, text)) {
      AddError(all, src, 1, 1, "cannot read the file");
      continue;
    }
    Diagnostics own;
    std::string sjis = CompileScriptText(text, src, own);
    all.insert(all.end(), own.begin(), own.end());
    const std::string dest = outDir + "/" + BaseName(src);
    if (HasErrors(own)) {
      // A source with an error writes nothing, as a compiler does; an output of an earlier
      // build is removed so the game never plays a script that no longer matches its source.
      std::remove(dest.c_str());
      fprintf(stderr, "%s: not written (the source has errors)\n", dest.c_str());
      continue;
    }
    std::ofstream out(dest, std::ios::binary | std::ios::trunc);
    out.write(sjis.data(), static_cast<std::streamsize>(sjis.size()));
    if (!out) {
      fprintf(stderr, "%s: cannot write: %s\n", dest.c_str(), strerror(errno));
      failed = true;
    }
  }
  PrintAll(all);
  return failed || HasErrors(all) ? 1 : 0;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// With --source, diagnostics about a compiled script name its UTF-8 source instead (a
// source line compiles to exactly one line, so lines and columns stay the same).
void PointAtSources(Diagnostics& all, const std::string& sourceDir) {
  if (sourceDir.empty()) return;
  for (Diagnostic& d : all) {
    const std::string source = sourceDir + "/" + BaseName(d.file);
    if (IsRegularFile(source)) d.file = source;
  }
}

// Takes "--source DIR" out of args; returns DIR (empty when not given).
std::string TakeSourceOption(std::vector<std::string>& args) {
  std::string dir;
  for (size_t i = 0; i + 1 < args.size();) {
    if (args[i] == "--source") {
      dir = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    } else {
      ++i;
    }
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Reads the story settings file of a game folder (defaults without one), reporting each of
// its notes against the file.
StorySettings ReadStorySettings(const std::string& dataRoot, Diagnostics& all) {
  StorySettings settings;
  std::string text;
  const std::string path =
      (dataRoot.empty() ? std::string(".") : dataRoot) + "/" + kStorySettingsFile;
  if (dataRoot.empty() || !ReadWholeFile(path, text)) return settings;
  std::vector<SettingsNote> notes;
  ParseStorySettings(text, &settings, &notes);
  for (const SettingsNote& n : notes) {
    const int line = n.line > 0 ? n.line : 1;
    if (n.kind == SettingsError)
      AddError(all, path, line, 1, n.message);
    else
      AddWarning(all, path, line, 1, n.message);
  }
  return settings;
}

int RunCheck(std::vector<std::string> args) {
  const std::string sourceDir = TakeSourceOption(args);
  std::vector<std::string> targets;
  std::string dataRoot;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data" && i + 1 < args.size()) {
      dataRoot = args[++i];
    } else {
      targets.push_back(args[i]);
    }
  }
  if (targets.empty()) {
    PrintUsage();
    return 2;
  }
  Diagnostics all;
  std::vector<std::string> paths = CollectScriptPaths(targets, all);
  CheckOptions options;
  options.dataRoot = dataRoot.empty() ? FindDataRoot(targets[0]) : dataRoot;
  std::vector<ScriptFile> files;
  for (const std::string& path : paths) {
    ScriptFile file;
    if (!ReadScriptFile(path, file, all)) {
      AddError(all, path, 1, 1, "cannot read the file");
      continue;
    }
    options.knownScripts.push_back(file.name);
    files.push_back(file);
  }
  // Text is measured with the font the game finds from its own folder: look from there.
  char here[4096];
  const bool haveHere = getcwd(here, sizeof here) != nullptr;
  if (!options.dataRoot.empty()) {
#ifdef _WIN32
    if (char* absolute = _fullpath(nullptr, options.dataRoot.c_str(), 0)) {
#else
    if (char* absolute = realpath(options.dataRoot.c_str(), nullptr)) {
#endif
      options.dataRoot = absolute;
      free(absolute);
    }
  }
  ReadStorySettings(options.dataRoot, all);
  UseGameText(options);
  const bool moved = haveHere && !options.dataRoot.empty() && chdir(options.dataRoot.c_str()) == 0;
  for (const ScriptFile& file : files) CheckScript(file, options, all);
  if (moved && chdir(here) != 0) perror("chdir");
  // A whole folder is a story: the title starts it with one of two scripts.
  for (const std::string& target : targets) {
    if (!IsFolder(target)) continue;
    const std::string text =
        IsFolder(target + "/resource/text") ? target + "/resource/text" : target;
    CheckStartScripts(text, options.knownScripts, all);
    CheckStoryFont(options.dataRoot, all);
    break;
  }
  PointAtSources(all, sourceDir);
  PrintAll(all);
  return HasErrors(all) ? 1 : 0;
}

int RunWalk(std::vector<std::string> args) {
  const std::string sourceDir = TakeSourceOption(args);
  if (args.size() != 1) {
    PrintUsage();
    return 2;
  }
  WalkReport report = WalkStory(args[0]);
  PrintWalkReport(report, stdout);
  PointAtSources(report.diagnostics, sourceDir);
  PrintAll(report.diagnostics);
  return HasErrors(report.diagnostics) ? 1 : 0;
}

// The folder of this program (empty when unknown).
std::string ProgramFolder() {
#ifdef _WIN32
  char program[4096];
  const DWORD n = GetModuleFileNameA(nullptr, program, sizeof program);
  if (n == 0 || n >= sizeof program) return std::string();
  const std::string path(program, n);
  const size_t slash = path.find_last_of("\\/");
#else
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.find_last_of('/');
#endif
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The story template: $HOLLOWMERE_TEMPLATE, else template/ beside the program (the build
// tree), else the installed copy.
std::string FindTemplate() {
  std::vector<std::string> candidates;
  if (const char* env = getenv("HOLLOWMERE_TEMPLATE")) candidates.push_back(env);
  const std::string here = ProgramFolder();
  if (!here.empty()) {
    candidates.push_back(here + "/template");
    candidates.push_back(here + "/../share/hollowmere/template");
  }
#ifdef HOLLOWMERE_TEMPLATE_DIR
  candidates.push_back(HOLLOWMERE_TEMPLATE_DIR);
#endif
  for (const std::string& c : candidates) {
    if (IsFolder(c + "/game/resource/text") && IsFolder(c + "/scripts")) return c;
  }
  return std::string();
}

// Copies a folder tree; bounded in depth and in the number of files.
bool CopyTree(const std::string& from, const std::string& to, int depth, int& budget) {
  if (depth > 8 || !MakeFolders(to)) return false;
  DIR* d = opendir(from.c_str());
  if (!d) return false;
  bool ok = true;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (--budget < 0) {
      ok = false;
      break;
    }
    const std::string src = from + "/" + name, dst = to + "/" + name;
    if (IsFolder(src)) {
      ok = CopyTree(src, dst, depth + 1, budget) && ok;
    } else if (IsRegularFile(src)) {
      std::ifstream in(src, std::ios::binary);
      std::ofstream out(dst, std::ios::binary | std::ios::trunc);
      out << in.rdbuf();
      ok = static_cast<bool>(out) && ok;
    }
  }
  closedir(d);
  return ok;
}

bool IsEmptyOrMissing(const std::string& dir) {
  if (!IsFolder(dir)) return !IsRegularFile(dir);
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool empty = true;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  closedir(d);
  return empty;
}

int RunNew(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    PrintUsage();
    return 2;
  }
  std::string dir = args[0];
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (!IsEmptyOrMissing(dir)) {
    fprintf(stderr, "%s: already exists and is not empty; give a new folder\n", dir.c_str());
    return 1;
  }
  const std::string from = FindTemplate();
  if (from.empty()) {
    fprintf(stderr,
            "hollowmere-script: the story template is missing (build the project with its "
            "story, or set HOLLOWMERE_TEMPLATE to a template folder)\n");
    return 1;
  }
  int budget = 10000;
  if (!CopyTree(from, dir, 0, budget)) {
    fprintf(stderr, "%s: cannot write the story: %s\n", dir.c_str(), strerror(errno));
    return 1;
  }
  MakeFolders(dir + "/game/savedata");
  // Commands that work as printed: the programs beside this one, by their full path.
  const std::string here = ProgramFolder();
  const std::string game =
      IsRegularFile(here + "/hollowmere") ? here + "/hollowmere" : "hollowmere";
  const std::string tool = IsRegularFile(here + "/hollowmere-script") ? here + "/hollowmere-script"
                                                                      : "hollowmere-script";
  const char* d = dir.c_str();
  printf("A new story is in %s:\n", d);
  printf("  %s/scripts/  its UTF-8 sources: text0.txt (the title's start button),\n", d);
  printf("      text1.txt (Enter on the start button) and end.txt (the ending)\n");
  printf("  %s/game/     the game folder: compiled scripts, pictures, sounds\n", d);
  printf("Play it:\n  cd %s/game && %s\n", d, game.c_str());
  printf("After editing the sources:\n");
  printf("  %s build %s/scripts/*.txt -o %s/game/resource/text\n", tool.c_str(), d, d);
  printf("  %s check --source %s/scripts %s/game\n", tool.c_str(), d, d);
  printf("  %s walk --source %s/scripts %s/game\n", tool.c_str(), d, d);
  printf("The language is described in docs/script-language.md.\n");
  return 0;
}

// Runs Graphviz's dot on a DOT file: its exit code, 127 when it cannot be started.
int RunDot(const std::string& dotPath, const std::string& svgPath) {
  fflush(nullptr);
#ifdef _WIN32
  const intptr_t code = _spawnlp(_P_WAIT, "dot", "dot", "-Tsvg", dotPath.c_str(), "-o",
                                 svgPath.c_str(), static_cast<char*>(nullptr));
  return code < 0 ? 127 : static_cast<int>(code);
#else
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("dot", "dot", "-Tsvg", dotPath.c_str(), "-o", svgPath.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
#endif
}

// Draws the map as SVG with dot; false (with a message) when it cannot.
bool RenderSvg(const std::string& dotPath, const std::string& svgPath) {
  const int code = RunDot(dotPath, svgPath);
  if (code == 127) {
    fprintf(stderr,
            "hollowmere-script: Graphviz's 'dot' is not installed (Debian: apt-get install "
            "graphviz); the map is in %s\n",
            dotPath.c_str());
    return false;
  }
  if (code != 0) {
    fprintf(stderr, "hollowmere-script: dot could not draw %s\n", dotPath.c_str());
    return false;
  }
  return true;
}

int RunGraph(const std::vector<std::string>& args) {
  std::string dataDir, outPath;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
      outPath = args[++i];
    } else if (dataDir.empty()) {
      dataDir = args[i];
    } else {
      PrintUsage();
      return 2;
    }
  }
  if (dataDir.empty()) {
    PrintUsage();
    return 2;
  }
  Diagnostics all;
  const std::string dot = StoryGraphDot(dataDir, all);
  PrintAll(all);
  if (HasErrors(all)) return 1;
  if (outPath.empty()) {
    fputs(dot.c_str(), stdout);
    return 0;
  }
  const bool wantsDot = outPath.size() > 4 && outPath.compare(outPath.size() - 4, 4, ".dot") == 0;
  const size_t dotAt = outPath.find_last_of('.');
  const size_t slashAt = outPath.find_last_of('/');
  const std::string base =
      dotAt != std::string::npos && (slashAt == std::string::npos || dotAt > slashAt)
          ? outPath.substr(0, dotAt)
          : outPath;
  const std::string dotPath = wantsDot ? outPath : base + ".dot";
  std::ofstream out(dotPath, std::ios::binary | std::ios::trunc);
  out << dot;
  out.close();
  if (!out) {
    fprintf(stderr, "%s: cannot write: %s\n", dotPath.c_str(), strerror(errno));
    return 1;
  }
  if (wantsDot) return 0;
  return RenderSvg(dotPath, outPath) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  if (strcmp(argv[1], "build") == 0) return RunBuild(args);
  if (strcmp(argv[1], "check") == 0) return RunCheck(args);
  if (strcmp(argv[1], "walk") == 0) return RunWalk(args);
  if (strcmp(argv[1], "new") == 0) return RunNew(args);
  if (strcmp(argv[1], "graph") == 0) return RunGraph(args);
  if (strcmp(argv[1], "commands") == 0 && args.empty()) {
    fputs(CommandListMarkdown().c_str(), stdout);
    return 0;
  }
  PrintUsage();
  return 2;
}
