// Pictures decoded ahead, on a worker thread, so that the frame that shows a
// new picture only turns the decoded pixels into a texture. The worker only
// reads files and decodes them; every texture is still made, and every load
// traced, by LoadImage in its frame, which decodes the file itself whenever
// the worker has not finished it (or the file changed since): what a frame
// loads and draws does not depend on how far the worker got.
#include "platform/picture_ahead.h"

#include <utility>

#include "platform/platform.h"
#include "platform/platform_internal.h"

// --- The queue ------------------------------------------------------------------

size_t PictureAheadQueue::BytesOf(const DecodedPicture& p) {
  const size_t pixels = p.surface ? (size_t)p.surface->pitch * (size_t)p.surface->h : 0;
  return pixels + p.fileBytes.size();
}

bool PictureAheadQueue::Wanted(const std::string& path) const {
  for (const std::string& w : wanted)
    if (w == path) return true;
  return false;
}

bool PictureAheadQueue::Ready(const std::string& path) const {
  for (const DecodedPicture& p : ready)
    if (p.path == path) return true;
  return false;
}

void PictureAheadQueue::Drop(size_t index) {
  readyBytes -= BytesOf(ready[index]);
  SDL_FreeSurface(ready[index].surface);
  ready.erase(ready.begin() + (long)index);
}

void PictureAheadQueue::Want(const std::vector<std::string>& paths) {
  wanted.clear();
  for (const std::string& path : paths) {
    if (wanted.size() >= kMaxWanted) break;
    if (!path.empty() && !Wanted(path)) wanted.push_back(path);
  }
  for (size_t i = ready.size(); i-- > 0;)
    if (!Wanted(ready[i].path)) Drop(i);
  std::vector<std::string> stillFailed;
  for (const std::string& f : failed)
    if (Wanted(f)) stillFailed.push_back(f);
  failed.swap(stillFailed);
}

const std::string* PictureAheadQueue::FirstUndone() const {
  if (readyBytes >= kMaxReadyBytes) return nullptr;
  for (const std::string& w : wanted) {
    if (Ready(w)) continue;
    bool gaveUp = false;
    for (const std::string& f : failed) gaveUp = gaveUp || f == w;
    if (!gaveUp) return &w;
  }
  return nullptr;
}

bool PictureAheadQueue::HasWork() const {
  return !busy.empty() || FirstUndone() != nullptr;
}

bool PictureAheadQueue::NextJob(std::string* path) {
  if (!busy.empty()) return false;
  const std::string* next = FirstUndone();
  if (next == nullptr) return false;
  busy = *next;
  *path = busy;
  return true;
}

void PictureAheadQueue::Finished(DecodedPicture picture) {
  if (busy != picture.path) {  // not the job handed out: nothing to keep
    SDL_FreeSurface(picture.surface);
    return;
  }
  busy.clear();
  if (!Wanted(picture.path)) {
    SDL_FreeSurface(picture.surface);
    return;
  }
  if (!picture.surface) {
    failed.push_back(picture.path);
    return;
  }
  if (readyBytes + BytesOf(picture) > kMaxReadyBytes) {
    // Over the bound: the picture is decoded again once the story has
    // taken some of those before it, or by its own frame.
    SDL_FreeSurface(picture.surface);
    return;
  }
  readyBytes += BytesOf(picture);
  ready.push_back(std::move(picture));
}

SDL_Surface* PictureAheadQueue::Take(const std::string& path, const std::string& fileBytes,
                                     bool* opaque) {
  for (size_t i = 0; i < ready.size(); i++) {
    if (ready[i].path != path) continue;
    if (ready[i].fileBytes != fileBytes) {
      Drop(i);
      return nullptr;
    }
    SDL_Surface* surface = ready[i].surface;
    *opaque = ready[i].opaque;
    readyBytes -= BytesOf(ready[i]);
    ready.erase(ready.begin() + (long)i);
    // Taken: not decoded again unless the story names it anew.
    for (size_t w = wanted.size(); w-- > 0;)
      if (wanted[w] == path) wanted.erase(wanted.begin() + (long)w);
    return surface;
  }
  return nullptr;
}

void PictureAheadQueue::Clear() {
  while (!ready.empty()) Drop(ready.size() - 1);
  wanted.clear();
  failed.clear();
  busy.clear();
  readyBytes = 0;
}

// --- The worker --------------------------------------------------------------------

namespace {

// The worker, its lock and the queue it shares with the frames. Started by
// the first list of pictures; EndPicturesAhead stops it.
struct AheadState {
  SDL_Thread* worker = nullptr;
  SDL_mutex* lock = nullptr;
  SDL_cond* wake = nullptr;  // a new list, or stop
  SDL_cond* done = nullptr;  // a decode finished
  bool stopping = false;
  bool failed = false;  // no thread could be made: every picture is decoded by its frame
  std::vector<std::string> lastAsked;  // the list as the story last named it
  PictureAheadQueue queue;
};
AheadState ahead;

// The longest a frame waits for the worker to finish the picture it needs
// (the worker started on it first; past this the frame decodes it itself).
constexpr Uint32 kMaxWaitMillis = 2000;

[[maybe_unused]] int AheadWorker(void*) {
  // The frames come first: on a machine with one core free the worker takes
  // what the frames leave.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
  SDL_LockMutex(ahead.lock);
  while (!ahead.stopping) {
    std::string path;
    if (!ahead.queue.NextJob(&path)) {
      SDL_CondWait(ahead.wake, ahead.lock);
      continue;
    }
    SDL_UnlockMutex(ahead.lock);
    DecodedPicture picture;
    picture.path = path;
    picture.surface = ReadPictureQuietly(path.c_str(), &picture.fileBytes, &picture.opaque);
    SDL_LockMutex(ahead.lock);
    ahead.queue.Finished(std::move(picture));
    SDL_CondBroadcast(ahead.done);
  }
  SDL_UnlockMutex(ahead.lock);
  return 0;
}

[[maybe_unused]] bool StartWorker() {
  if (ahead.worker != nullptr) return true;
  if (ahead.failed) return false;
  if (ahead.lock == nullptr) ahead.lock = SDL_CreateMutex();
  if (ahead.wake == nullptr) ahead.wake = SDL_CreateCond();
  if (ahead.done == nullptr) ahead.done = SDL_CreateCond();
  if (ahead.lock && ahead.wake && ahead.done)
    ahead.worker = SDL_CreateThread(AheadWorker, "pictures", nullptr);
  ahead.failed = ahead.worker == nullptr;
  return !ahead.failed;
}

}  // namespace

void PicturesAhead(const char* const* paths, int count) {
#ifdef __EMSCRIPTEN__
  // The page has no worker thread: each picture is decoded in its frame.
  (void)paths;
  (void)count;
#else
  if (!platform.initialised || !paths || count < 0) return;
  // The story names its list every frame; only a changed one is looked at.
  size_t same = 0;
  bool changed = false;
  for (int i = 0; i < count && !changed; i++) {
    if (!paths[i] || !paths[i][0]) continue;
    if (same >= PictureAheadQueue::kMaxWanted) break;
    changed = same >= ahead.lastAsked.size() || ahead.lastAsked[same] != paths[i];
    same++;
  }
  if (!changed && same == ahead.lastAsked.size()) return;
  std::vector<std::string> asked;
  for (int i = 0; i < count && asked.size() < PictureAheadQueue::kMaxWanted; i++)
    if (paths[i] && paths[i][0]) asked.push_back(paths[i]);
  ahead.lastAsked = asked;
  std::vector<std::string> list;
  for (const std::string& path : asked) list.push_back(LocalizedPicturePath(path.c_str()));
  if (list.empty() && ahead.worker == nullptr) return;
  if (!StartWorker()) return;
  SDL_LockMutex(ahead.lock);
  ahead.queue.Want(list);
  SDL_CondSignal(ahead.wake);
  SDL_UnlockMutex(ahead.lock);
#endif
}

SDL_Surface* TakePictureAhead(const std::string& path, const std::string& fileBytes, bool* opaque) {
  if (ahead.worker == nullptr) return nullptr;
  SDL_LockMutex(ahead.lock);
  const Uint32 start = SDL_GetTicks();
  while (ahead.queue.Busy(path) && SDL_GetTicks() - start < kMaxWaitMillis)
    SDL_CondWaitTimeout(ahead.done, ahead.lock, kMaxWaitMillis);
  SDL_Surface* surface = ahead.queue.Take(path, fileBytes, opaque);
  SDL_UnlockMutex(ahead.lock);
  return surface;
}

size_t WaitForPicturesAhead() {
  if (ahead.worker == nullptr) return 0;
  SDL_LockMutex(ahead.lock);
  const Uint32 start = SDL_GetTicks();
  while (ahead.queue.HasWork() && SDL_GetTicks() - start < 5000)
    SDL_CondWaitTimeout(ahead.done, ahead.lock, 100);
  const size_t ready = ahead.queue.ReadyCount();
  SDL_UnlockMutex(ahead.lock);
  return ready;
}

void EndPicturesAhead() {
  if (ahead.worker != nullptr) {
    SDL_LockMutex(ahead.lock);
    ahead.stopping = true;
    SDL_CondSignal(ahead.wake);
    SDL_UnlockMutex(ahead.lock);
    SDL_WaitThread(ahead.worker, nullptr);
    ahead.worker = nullptr;
  }
  ahead.queue.Clear();
  ahead.lastAsked.clear();
  if (ahead.done != nullptr) SDL_DestroyCond(ahead.done);
  if (ahead.wake != nullptr) SDL_DestroyCond(ahead.wake);
  if (ahead.lock != nullptr) SDL_DestroyMutex(ahead.lock);
  ahead.done = ahead.wake = nullptr;
  ahead.lock = nullptr;
  ahead.stopping = false;
  ahead.failed = false;
}
