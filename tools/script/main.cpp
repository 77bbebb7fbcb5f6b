// hollowmere-script: the story authors' command-line tool.
//   build SRC... -o DIR            compile UTF-8 scripts to the game's Shift-JIS, CR LF files
//   check [--data DIR] PATH...     report what the loader and interpreter would do wrong
//   walk DIR                       play every path of the story from "text0", headless
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/check.h"
#include "script/compile.h"
#include "script/diagnostics.h"
#include "script/script_file.h"
#include "script/walk.h"

namespace {

void PrintUsage() {
  fprintf(stderr,
          "usage: hollowmere-script build SRC... -o DIR\n"
          "       hollowmere-script check [--data GAME_DIR] DIR_OR_FILE...\n"
          "       hollowmere-script walk DIR\n");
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
  Diagnostics all;
  bool failed = false;
  for (const std::string& src : sources) {
    std::string text;
    if (!ReadWholeFile(src, text)) {
      AddError(all, src, 1, 1, "cannot read the file");
      continue;
    }
    std::string sjis = CompileScriptText(text, src, all);
    std::string dest = outDir + "/" + BaseName(src);
    std::ofstream out(dest, std::ios::binary | std::ios::trunc);
    out.write(sjis.data(), static_cast<std::streamsize>(sjis.size()));
    if (!out) {
      fprintf(stderr, "%s: cannot write\n", dest.c_str());
      failed = true;
    }
  }
  PrintAll(all);
  return failed || HasErrors(all) ? 1 : 0;
}

int RunCheck(const std::vector<std::string>& args) {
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
  for (const ScriptFile& file : files) CheckScript(file, options, all);
  PrintAll(all);
  return HasErrors(all) ? 1 : 0;
}

int RunWalk(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    PrintUsage();
    return 2;
  }
  WalkReport report = WalkStory(args[0]);
  PrintWalkReport(report, stdout);
  PrintAll(report.diagnostics);
  return HasErrors(report.diagnostics) ? 1 : 0;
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
  PrintUsage();
  return 2;
}
