// The names of the files a run reads, kept on request: a web page's packager
// runs the title with it to learn which files the page's first download must
// hold (the rest are downloaded as the story comes to them).
#include "platform/opened_files.h"

#include <SDL2/SDL.h>
#include <stdio.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxOpenedFiles = 4096;
constexpr size_t kMaxOpenedNameBytes = 1024;

struct OpenedFiles {
  // Made when noting starts, before the run's workers (which open files too) start; null
  // while nothing is noted.
  SDL_mutex* lock = nullptr;
  std::vector<std::string> names;  // in the order first opened
  std::set<std::string> seen;
};
OpenedFiles opened;

}  // namespace

void StartNotingOpenedFiles() {
  if (!opened.lock) opened.lock = SDL_CreateMutex();
}

void NoteOpenedFile(const char* path) {
  if (!path || !path[0] || !opened.lock) return;
  // One spelling for each file: '/' between folders, no leading "./".
  std::string name(path);
  if (name.size() > kMaxOpenedNameBytes) return;
  for (char& c : name)
    if (c == '\\') c = '/';
  while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
  if (name.empty()) return;
  SDL_LockMutex(opened.lock);
  if (opened.names.size() < kMaxOpenedFiles && opened.seen.insert(name).second)
    opened.names.push_back(name);
  SDL_UnlockMutex(opened.lock);
}

bool WriteOpenedFiles(const char* path) {
  if (!path || !path[0]) return false;
  std::vector<std::string> names;
  if (opened.lock) {
    SDL_LockMutex(opened.lock);
    names = opened.names;
    SDL_UnlockMutex(opened.lock);
  }
  FILE* out = fopen(path, "wb");
  if (!out) return false;
  for (const std::string& name : names) fprintf(out, "%s\n", name.c_str());
  const bool written = !ferror(out);
  return fclose(out) == 0 && written;
}
