// hollowmere-script: the story authors' command-line tool.
//   build SRC... -o DIR            compile UTF-8 scripts to the game's Shift-JIS, CR LF files
//   check [--data DIR] [--source SRC_DIR] PATH...
//                                  report what the loader and interpreter would do wrong
//   walk [--source SRC_DIR] DIR    play every path of the story from "text0", headless
//   graph DIR [-o FILE]            the story's map as Graphviz DOT, and SVG through dot
//   new DIR                        make a small playable story to start from
//   commands                       the list of script commands, as Markdown
//   package STORY --deb|--zip|--web  the story with the engine as a Debian package, a Windows
//                                  zip or a web page
// With --source, diagnostics name the UTF-8 source of each compiled script. Every command
// takes --help; the tool takes --help and --version.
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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/story_settings.h"
#include "script/check.h"
#include "script/command_list.h"
#include "script/compile.h"
#include "script/diagnostics.h"
#include "script/graph.h"
#include "script/package.h"
#include "script/script_file.h"
#include "script/strings.h"
#include "script/walk.h"
#include "script/web_package.h"
#include "shell/story_language.h"

namespace {

constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: hollowmere-script build SRC... -o DIR\n"
    "       hollowmere-script check [--data GAME_DIR] [--source SRC_DIR] [--language TAG] "
    "DIR_OR_FILE...\n"
    "       hollowmere-script walk [--source SRC_DIR] GAME_DIR\n"
    "       hollowmere-script graph GAME_DIR [-o MAP.svg|MAP.dot]\n"
    "       hollowmere-script new DIR\n"
    "       hollowmere-script commands\n"
    "       hollowmere-script package STORY --deb|--zip|--web [-o DIR] [--engine PATH] "
    "[--replay PATH]\n"
    "       hollowmere-script strings extract STORY [-o FILE.pot] [--update FILE.po]\n"
    "       hollowmere-script strings build STORY --po FILE.po -o DIR\n"
    "       hollowmere-script COMMAND --help\n";

void PrintUsage() {
  fputs(kUsage, stderr);
}

// One command's options, with --help for each.
const OptionRule kBuildOptions[] = {
    {"-o", "DIR", "the folder the compiled scripts go to (made when missing)"},
    {"--help", nullptr, "print this help and exit"},
};
const OptionRule kCheckOptions[] = {
    {"--data", "GAME_DIR", "the game folder the scripts' files are looked up in"},
    {"--source", "SRC_DIR", "name the UTF-8 sources in SRC_DIR in the diagnostics"},
    {"--language", "TAG", "check the story's translation into TAG (resource/lang/TAG/text)"},
    {"--help", nullptr, "print this help and exit"},
};
const OptionRule kWalkOptions[] = {
    {"--source", "SRC_DIR", "name the UTF-8 sources in SRC_DIR in the diagnostics"},
    {"--help", nullptr, "print this help and exit"},
};
const OptionRule kGraphOptions[] = {
    {"-o", "FILE", "write MAP.svg (and MAP.dot beside it) or MAP.dot"},
    {"--help", nullptr, "print this help and exit"},
};
const OptionRule kNewOptions[] = {
    {"--help", nullptr, "print this help and exit"},
};
const OptionRule kCommandsOptions[] = {
    {"--help", nullptr, "print this help and exit"},
};
const OptionRule kPackageOptions[] = {
    {"--deb", nullptr, "a Debian package (.deb): needs dpkg-dev and binutils"},
    {"--zip", nullptr, "a Windows zip: needs --engine, the engine's Windows folder"},
    {"--web", nullptr,
     "a web page (a folder): needs --engine, the engine's web folder (build-web/engine)"},
    {"-o", "DIR", "the folder the package goes to (default: the current folder)"},
    {"--engine", "PATH",
     "the engine: for --deb its game program (default: hollowmere beside this tool), for "
     "--zip its Windows folder (hollowmere.exe and its DLLs), for --web its web folder"},
    {"--replay", "PATH",
     "for --web, the native replay program that runs the title to learn its files (default: "
     "hollowmere-replay beside this tool)"},
    {"--help", nullptr, "print this help and exit"},
};
const OptionRule kToolOptions[] = {
    {"--help", nullptr, "print this help and exit"},
    {"--version", nullptr, "print the version and exit"},
};

struct CommandInfo {
  const char* name;
  const char* usage;
  const char* summary;
  const OptionRule* options;
  size_t optionCount;
};
#define HOLLOWMERE_OPTIONS(table) table, sizeof table / sizeof table[0]
const CommandInfo kCommands[] = {
    {"build", "build SRC... -o DIR",
     "compile UTF-8 scripts to the Shift-JIS, CR LF files the game reads",
     HOLLOWMERE_OPTIONS(kBuildOptions)},
    {"check", "check [--data GAME_DIR] [--source SRC_DIR] [--language TAG] DIR_OR_FILE...",
     "report what the loader and the interpreter would do wrong",
     HOLLOWMERE_OPTIONS(kCheckOptions)},
    {"walk", "walk [--source SRC_DIR] GAME_DIR",
     "play every path of the story from both of the title's starts, headless",
     HOLLOWMERE_OPTIONS(kWalkOptions)},
    {"graph", "graph GAME_DIR [-o MAP.svg|MAP.dot]",
     "the story's map as Graphviz DOT, and SVG through dot", HOLLOWMERE_OPTIONS(kGraphOptions)},
    {"new", "new DIR", "make a small playable story to start from",
     HOLLOWMERE_OPTIONS(kNewOptions)},
    {"commands", "commands", "the list of script commands, as Markdown",
     HOLLOWMERE_OPTIONS(kCommandsOptions)},
    {"strings",
     "strings extract STORY [-o FILE.pot] [--update FILE.po] | strings build STORY --po FILE.po "
     "-o DIR",
     "take a story's translatable texts into a PO file, or build a translated story from one",
     HOLLOWMERE_OPTIONS(kCommandsOptions)},
    {"package", "package STORY --deb|--zip|--web [-o DIR] [--engine PATH] [--replay PATH]",
     "the story with the engine's game, named by its story.ini, as a Debian package, a "
     "Windows zip or a web page",
     HOLLOWMERE_OPTIONS(kPackageOptions)},
};
#undef HOLLOWMERE_OPTIONS

std::string ProgramFolder();
bool IsRegularFile(const std::string& path);

// The script language's reference: installed beside the tool (share/doc/hollowmere, or
// doc/ beside a Windows zip's programs), else the source tree's it was built from.
std::string FindReference() {
  std::vector<std::string> candidates;
  const std::string here = ProgramFolder();
  if (!here.empty()) {
    candidates.push_back(here + "/../share/doc/hollowmere/script-language.md");
    candidates.push_back(here + "/doc/script-language.md");
  }
#ifdef HOLLOWMERE_REFERENCE_FILE
  candidates.push_back(HOLLOWMERE_REFERENCE_FILE);
#endif
#ifdef HOLLOWMERE_SOURCE_REFERENCE
  candidates.push_back(HOLLOWMERE_SOURCE_REFERENCE);
#endif
  for (const std::string& c : candidates) {
    if (!IsRegularFile(c)) continue;
#ifdef _WIN32
    if (char* full = _fullpath(nullptr, c.c_str(), 0)) {
#else
    if (char* full = realpath(c.c_str(), nullptr)) {
#endif
      const std::string path = full;
      free(full);
      return path;
    }
    return c;
  }
  return "docs/script-language.md of the Hollowmere sources";
}

void PrintHelp() {
  printf(
      "usage: hollowmere-script COMMAND [OPTION]... ARGUMENT...\n"
      "The story authors' tool: diagnostics are FILE:LINE:COL: error|warning: message, and "
      "the exit code is 1 when there is an error.\n\nCommands:\n");
  for (const CommandInfo& c : kCommands) printf("  %-7s %s\n", c.name, c.summary);
  printf("\n%s\nOptions:\n%s", kUsage,
         OptionsHelp(kToolOptions, sizeof kToolOptions / sizeof kToolOptions[0]).c_str());
  printf("\nThe script language is described in %s\n", FindReference().c_str());
}

// Parses one command's arguments; false (with the usage printed, *exitCode set) when the
// command should not run: on --help (exit 0) or arguments that do not fit (exit 2).
bool ParseCommand(const CommandInfo& c, const std::vector<std::string>& args,
                  ParsedCommandLine* out, int* exitCode) {
  std::string error;
  if (!ParseCommandLine(args, c.options, c.optionCount, out, &error)) {
    fprintf(stderr, "hollowmere-script %s: %s\nusage: hollowmere-script %s\n%s", c.name,
            error.c_str(), c.usage, OptionsHelp(c.options, c.optionCount).c_str());
    *exitCode = kExitUsage;
    return false;
  }
  if (out->Has("--help")) {
    printf("usage: hollowmere-script %s\n%s.\n\n%s", c.usage, c.summary,
           OptionsHelp(c.options, c.optionCount).c_str());
    *exitCode = 0;
    return false;
  }
  return true;
}

int CommandUsage(const CommandInfo& c, const char* problem) {
  fprintf(stderr, "hollowmere-script %s: %s\nusage: hollowmere-script %s\n", c.name, problem,
          c.usage);
  return kExitUsage;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  return ReadWholeRegularFile(path, &out);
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

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether two paths name the same file (the same file system and file number, or on
// Windows the same full path).
bool SameFile(const std::string& a, const std::string& b) {
#ifdef _WIN32
  char* fa = _fullpath(nullptr, a.c_str(), 0);
  char* fb = _fullpath(nullptr, b.c_str(), 0);
  const bool same = fa && fb && _stricmp(fa, fb) == 0;
  free(fa);
  free(fb);
  return same;
#else
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
#endif
}

StorySettings ReadStorySettings(const std::string& dataRoot, Diagnostics& all);

int RunBuild(const CommandInfo& c, const std::vector<std::string>& args) {
  ParsedCommandLine command;
  int exitCode = 0;
  if (!ParseCommand(c, args, &command, &exitCode)) return exitCode;
  const std::vector<std::string>& sources = command.operands;
  std::string outDir = command.Value("-o");
  if (outDir.empty()) return CommandUsage(c, "-o DIR is missing: where the compiled scripts go");
  if (sources.empty()) return CommandUsage(c, "no SRC given");
  if (!MakeFolders(outDir)) {
    fprintf(stderr, "%s: cannot create the output folder: %s\n", outDir.c_str(), strerror(errno));
    return 1;
  }
  // Nothing is written when an output would replace a source: neither one of the files
  // read (-o naming the sources' own folder) nor another UTF-8 source.
  bool overSource = false;
  for (const std::string& src : sources) {
    const std::string dest = outDir + "/" + BaseName(src);
    std::string old;
    if (!IsRegularFile(dest)) continue;
    if (SameFile(dest, src)) {
      fprintf(stderr,
              "%s: is the source itself; build writes compiled scripts into another folder "
              "(-o GAME/resource/text)\n",
              dest.c_str());
      overSource = true;
    } else if (ReadWholeFile(dest, old) && LooksLikeUtf8Source(old)) {
      fprintf(stderr,
              "%s: holds a UTF-8 source; build does not write over it (-o GAME/resource/text)\n",
              dest.c_str());
      overSource = true;
    }
  }
  if (overSource) return 1;
  Diagnostics all;
  // The story's settings, in the game folder the output folder belongs to, say how to write.
  const bool utf8 = ReadStorySettings(FindDataRoot(outDir), all).encoding == StoryUtf8;
  bool failed = false;
  for (const std::string& src : sources) {
    std::string text;
    if (!ReadWholeFile(src, text)) {
      AddError(all, src, 1, 1, "cannot read the file");
      continue;
    }
    Diagnostics own;
    std::string sjis = CompileScriptText(text, src, own, utf8);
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

// With --source, diagnostics about a compiled script name its UTF-8 source instead (a
// source line compiles to exactly one line, so lines and columns stay the same).
void PointAtSources(Diagnostics& all, const std::string& sourceDir) {
  if (sourceDir.empty()) return;
  for (Diagnostic& d : all) {
    const std::string source = sourceDir + "/" + BaseName(d.file);
    if (IsRegularFile(source)) d.file = source;
  }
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

// A --source folder as given, without trailing slashes.
std::string SourceFolder(const ParsedCommandLine& command) {
  std::string dir = command.Value("--source");
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

int RunCheck(const CommandInfo& c, const std::vector<std::string>& args) {
  ParsedCommandLine command;
  int exitCode = 0;
  if (!ParseCommand(c, args, &command, &exitCode)) return exitCode;
  const std::string sourceDir = SourceFolder(command);
  std::vector<std::string> targets = command.operands;
  const std::string dataRoot = command.Value("--data");
  const std::string language = command.Value("--language");
  if (targets.empty()) return CommandUsage(c, "no DIR_OR_FILE given");
  for (const std::string* folder : {&sourceDir, &dataRoot}) {
    if (!folder->empty() && !IsFolder(*folder)) {
      fprintf(stderr, "hollowmere-script check: %s: no such folder\n", folder->c_str());
      return kExitUsage;
    }
  }
  Diagnostics all;
  CheckOptions options;
  options.dataRoot = dataRoot.empty() ? FindDataRoot(targets[0]) : dataRoot;
  storySettings = ReadStorySettings(options.dataRoot, all);
  // A translation's scripts (UTF-8) stand in for the story's own in a game folder given whole.
  const bool translation = !language.empty() && language != storySettings.language;
  if (translation) {
    for (std::string& target : targets)
      if (IsFolder(target + "/resource/text")) target += "/resource/lang/" + language + "/text";
  }
  SetScriptsUtf8(translation || storySettings.encoding == StoryUtf8);
  std::vector<std::string> paths = CollectScriptPaths(targets, all);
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
  UseGameText(options);
  CollectSetVariables(files, options);
  const bool moved = haveHere && !options.dataRoot.empty() && chdir(options.dataRoot.c_str()) == 0;
  // Measured with the fonts and in the encoding the game would use for this language.
  UseStoryLanguage(translation ? language : storySettings.language);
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

int RunWalk(const CommandInfo& c, const std::vector<std::string>& args) {
  ParsedCommandLine command;
  int exitCode = 0;
  if (!ParseCommand(c, args, &command, &exitCode)) return exitCode;
  const std::string sourceDir = SourceFolder(command);
  if (command.operands.size() != 1) return CommandUsage(c, "give one GAME_DIR");
  WalkReport report = WalkStory(command.operands[0]);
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

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// A new story's settings: its own id and title, made from its folder's name, so that its
// players' files and its packages are its own from the start.
std::string NewStorySettings(const std::string& folderName) {
  std::string word;
  bool upper = true;
  for (char ch : folderName) {
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    const bool digit = ch >= '0' && ch <= '9';
    if (!letter && !digit) {
      upper = true;
      continue;
    }
    if (word.empty() && !letter) continue;
    word += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    upper = false;
  }
  if (word.empty()) word = "MyStory";
  return "# The story's settings: see \"The story settings file\" in the language reference.\n"
         "# The id names the players' folders for saves and preferences, the menu entry and\n"
         "# the packages: change it to a name of your own now, and keep it afterwards.\n"
         "id = org.example." +
         word + "\ntitle = " + word + "\nversion = 0.1\n" +
         "# The scripts are UTF-8, so they take every language's letters; the language\n"
         "# is the one they are written in (a tag such as en, ja, fr or ko).\n"
         "encoding = utf-8\nlanguage = en\n" +
         "# summary = one line saying what the story is\n"
         "# author = Your Name <you@example.org>\n"
         "# license = CC-BY-4.0\n";
}

int RunNew(const CommandInfo& c, const std::vector<std::string>& args) {
  ParsedCommandLine command;
  int exitCode = 0;
  if (!ParseCommand(c, args, &command, &exitCode)) return exitCode;
  if (command.operands.size() != 1) return CommandUsage(c, "give one DIR");
  std::string dir = command.operands[0];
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
  if (!IsRegularFile(dir + "/game/" + kStorySettingsFile) &&
      !WriteTextFile(dir + "/game/" + kStorySettingsFile, NewStorySettings(BaseName(dir)))) {
    fprintf(stderr, "%s/game/%s: cannot write: %s\n", dir.c_str(), kStorySettingsFile,
            strerror(errno));
    return 1;
  }
  // Commands that work as printed: the programs beside this one, by their full path.
  const std::string here = ProgramFolder();
#ifdef _WIN32
  const std::string exe = ".exe";
#else
  const std::string exe;
#endif
  const std::string game =
      IsRegularFile(here + "/hollowmere" + exe) ? here + "/hollowmere" + exe : "hollowmere";
  const std::string tool = IsRegularFile(here + "/hollowmere-script" + exe)
                               ? here + "/hollowmere-script" + exe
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
  printf("Its name, version and author are in %s/game/story.ini; package it for players:\n", d);
  printf("  %s package %s --deb\n", tool.c_str(), d);
  printf("The script language is described in %s\n", FindReference().c_str());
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

int RunGraph(const CommandInfo& c, const std::vector<std::string>& args) {
  ParsedCommandLine command;
  int exitCode = 0;
  if (!ParseCommand(c, args, &command, &exitCode)) return exitCode;
  if (command.operands.size() != 1) return CommandUsage(c, "give one GAME_DIR");
  const std::string dataDir = command.operands[0];
  const std::string outPath = command.Value("-o");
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

// The UTF-8 sources of a story folder (its scripts/ folder, or the folder itself), sorted,
// each with the name its references give it ("scripts/text0.txt").
std::vector<std::pair<std::string, std::string>> StorySources(const std::string& story) {
  const bool sub = IsFolder(story + "/scripts");
  const std::string folder = sub ? story + "/scripts" : story;
  std::vector<std::pair<std::string, std::string>> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
        out.push_back({folder + "/" + name, (sub ? "scripts/" : "") + name});
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int RunStrings(const CommandInfo& c, const std::vector<std::string>& args) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    printf("usage: hollowmere-script %s\n%s.\n", c.usage, c.summary);
    return 0;
  }
  if (args.size() < 2 || (args[0] != "extract" && args[0] != "build")) {
    PrintUsage();
    return 2;
  }
  const std::string story = args[1];
  std::string outPath, poPath;
  bool update = false;
  for (size_t i = 2; i + 1 < args.size(); i += 2) {
    if (args[i] == "-o") {
      outPath = args[i + 1];
    } else if (args[i] == "--po" || args[i] == "--update") {
      poPath = args[i + 1];
      update = args[i] == "--update";
    } else {
      PrintUsage();
      return 2;
    }
  }
  const auto sources = StorySources(story);
  if (sources.empty()) {
    fprintf(stderr, "%s: no scripts (*.txt) in this story\n", story.c_str());
    return 1;
  }
  Diagnostics all;
  std::vector<PoEntry> entries;
  if (!poPath.empty()) {
    std::string text;
    if (!ReadWholeFile(poPath, text)) {
      if (!update) {
        fprintf(stderr, "%s: cannot read the file\n", poPath.c_str());
        return 1;
      }
    } else {
      entries = ParsePo(text, poPath, all);
    }
  }
  std::vector<TextUnit> units;
  std::vector<std::string> texts;
  for (const auto& source : sources) {
    std::string text;
    if (!ReadWholeFile(source.first, text)) {
      AddError(all, source.first, 1, 1, "cannot read the file");
      continue;
    }
    texts.push_back(text);
    const std::vector<TextUnit> own = ExtractUnits(source.second, text);
    units.insert(units.end(), own.begin(), own.end());
  }
  // The game's own texts too, in the story's language, so that a
  // translation covers every text a player sees.
  std::string storyRoot = FindDataRoot(story);
  if (storyRoot.empty() && IsRegularFile(story + "/game/" + kStorySettingsFile))
    storyRoot = story + "/game";  // the sources beside their game folder, as `new` makes them
  const std::vector<TextUnit> system = SystemTextUnits(ReadStorySettings(storyRoot, all).language);
  const size_t storyUnits = units.size();
  units.insert(units.end(), system.begin(), system.end());
  if (args[0] == "extract") {
    const std::vector<PoEntry> merged = MergeUnits(units, entries);
    const std::string po = FormatPo(
        merged, "Content-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n");
    const std::string dest = update ? poPath : outPath;
    if (dest.empty()) {
      fputs(po.c_str(), stdout);
    } else {
      std::ofstream out(dest, std::ios::binary | std::ios::trunc);
      out << po;
      if (!out) {
        fprintf(stderr, "%s: cannot write: %s\n", dest.c_str(), strerror(errno));
        return 1;
      }
    }
    int translated = 0, stale = 0;
    for (const PoEntry& e : merged) {
      if (e.obsolete)
        ++stale;
      else if (!e.translation.empty() && !e.fuzzy)
        ++translated;
    }
    fprintf(stderr,
            "%zu texts of the story and %zu of the game in %zu entries, %d translated, %d stale "
            "(marked obsolete)\n",
            storyUnits, system.size(), merged.size() - static_cast<size_t>(stale), translated,
            stale);
    PrintAll(all);
    return HasErrors(all) ? 1 : 0;
  }
  if (poPath.empty() || outPath.empty()) {
    PrintUsage();
    return 2;
  }
  if (!MakeFolders(outPath)) {
    fprintf(stderr, "%s: cannot create the output folder: %s\n", outPath.c_str(), strerror(errno));
    return 1;
  }
  TranslationReport report;
  for (size_t i = 0; i < sources.size() && i < texts.size(); ++i) {
    Diagnostics own;
    const std::string translated =
        TranslateSource(sources[i].second, texts[i], entries, report, own);
    const std::string compiled = CompileScriptText(translated, sources[i].second, own, true);
    all.insert(all.end(), own.begin(), own.end());
    const std::string dest = outPath + "/" + BaseName(sources[i].first);
    if (HasErrors(own)) {
      std::remove(dest.c_str());
      fprintf(stderr, "%s: not written (errors)\n", dest.c_str());
      continue;
    }
    std::ofstream out(dest, std::ios::binary | std::ios::trunc);
    out.write(compiled.data(), static_cast<std::streamsize>(compiled.size()));
    if (!out) AddError(all, dest, 1, 1, std::string("cannot write: ") + strerror(errno));
  }
  report.stale = CountStale(units, entries);
  fprintf(stderr, "%d texts, %d untranslated (their source text is kept), %d stale entries\n",
          report.units, report.untranslated, report.stale);
  PrintAll(all);
  return HasErrors(all) ? 1 : 0;
}

int RunCommands(const CommandInfo& c, const std::vector<std::string>& args) {
  ParsedCommandLine command;
  int exitCode = 0;
  if (!ParseCommand(c, args, &command, &exitCode)) return exitCode;
  if (!command.operands.empty()) return CommandUsage(c, "takes no arguments");
  fputs(CommandListMarkdown().c_str(), stdout);
  return 0;
}

// The engine's licence: installed beside the tool (share/doc/hollowmere/copyright, or
// LICENSE.txt beside a Windows zip's programs), else the source tree's it was built from.
std::string FindEngineLicence() {
  std::vector<std::string> candidates;
  const std::string here = ProgramFolder();
  if (!here.empty()) {
    candidates.push_back(here + "/../share/doc/hollowmere/copyright");
    candidates.push_back(here + "/LICENSE.txt");
  }
#ifdef HOLLOWMERE_SOURCE_LICENSE
  candidates.push_back(HOLLOWMERE_SOURCE_LICENSE);
#endif
  for (const std::string& c : candidates)
    if (IsRegularFile(c)) return c;
  return std::string();
}

int RunPackage(const CommandInfo& c, const std::vector<std::string>& args) {
  ParsedCommandLine command;
  int exitCode = 0;
  if (!ParseCommand(c, args, &command, &exitCode)) return exitCode;
  if (command.operands.size() != 1) return CommandUsage(c, "give one STORY folder");
  const bool deb = command.Has("--deb"), zip = command.Has("--zip"), web = command.Has("--web");
  if (deb + zip + web != 1) return CommandUsage(c, "give one of --deb, --zip and --web");
  PackageRequest request;
  request.story = command.operands[0];
  while (request.story.size() > 1 && request.story.back() == '/') request.story.pop_back();
  request.outDir = command.Value("-o", ".");
  request.engineLicence = FindEngineLicence();
  if (web) {
    WebPackageRequest page;
    page.story = request.story;
    page.outDir = request.outDir;
    page.engine = command.Value("--engine");
    page.replay = command.Value("--replay", ProgramFolder() + "/hollowmere-replay");
    return PackageWeb(page);
  }
  if (zip) {
    request.engine = command.Value("--engine");
    if (!MakeFolders(request.outDir)) {
      fprintf(stderr, "%s: cannot create the output folder: %s\n", request.outDir.c_str(),
              strerror(errno));
      return 1;
    }
    return PackageZip(request);
  }
  request.engine = command.Value("--engine", ProgramFolder() + "/hollowmere");
  return PackageDeb(request);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return kExitUsage;
  }
  const std::string first = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (first == "--help" || first == "help") {
    PrintHelp();
    return 0;
  }
  if (first == "--version") {
    printf("hollowmere-script %s\n", HollowmereVersion());
    return 0;
  }
  using Runner = int (*)(const CommandInfo&, const std::vector<std::string>&);
  const Runner runners[] = {RunBuild, RunCheck,    RunWalk,    RunGraph,
                            RunNew,   RunCommands, RunStrings, RunPackage};
  for (size_t i = 0; i < sizeof kCommands / sizeof kCommands[0]; ++i) {
    if (first == kCommands[i].name) return runners[i](kCommands[i], args);
  }
  fprintf(stderr, "hollowmere-script: unknown command %s\n", first.c_str());
  PrintUsage();
  return kExitUsage;
}
