// File work off the frame: one worker thread takes the jobs handed to it in
// order and carries them out while the frames go on. Writing a file safely
// means flushing it and its folder to the disk, which on a busy disk takes
// longer than a frame; the autosave, made where the story changes scene and
// loads its new pictures, hands its writes over here.
#include <SDL2/SDL.h>

#include <type_traits>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

struct FileJob {
  void (*work)(void* data) = nullptr;
  void* data = nullptr;
};

// The jobs waiting, at most; one more waits for room.
constexpr size_t kMaxJobs = 16;

struct FileWorkState {
  SDL_Thread* worker = nullptr;
  SDL_mutex* lock = nullptr;
  SDL_cond* wake = nullptr;  // a job handed over, or stop
  SDL_cond* done = nullptr;  // a job finished
  // The list in a ring of fixed size: the state holds nothing that is freed
  // when the program ends, so a worker still waiting then reads no freed memory.
  FileJob jobs[kMaxJobs];
  size_t first = 0;  // the oldest job waiting
  size_t count = 0;
  bool busy = false;  // the worker is doing a job taken off the list
  bool stopping = false;
  bool failed = false;  // no thread could be made: each job is done at once
};
static_assert(std::is_trivially_destructible<FileWorkState>::value,
              "nothing of the state may be freed while the worker can read it");
FileWorkState fileWork;
thread_local bool onFileWorker = false;  // true on the worker's own thread

[[maybe_unused]] int FileWorker(void*) {
  onFileWorker = true;
  SDL_LockMutex(fileWork.lock);
  for (;;) {
    if (fileWork.count == 0) {
      if (fileWork.stopping) break;
      SDL_CondWait(fileWork.wake, fileWork.lock);
      continue;
    }
    const FileJob job = fileWork.jobs[fileWork.first];
    fileWork.first = (fileWork.first + 1) % kMaxJobs;
    fileWork.count -= 1;
    fileWork.busy = true;
    SDL_UnlockMutex(fileWork.lock);
    job.work(job.data);
    SDL_LockMutex(fileWork.lock);
    fileWork.busy = false;
    SDL_CondBroadcast(fileWork.done);
  }
  SDL_UnlockMutex(fileWork.lock);
  return 0;
}

[[maybe_unused]] bool StartFileWorker() {
  if (fileWork.worker != nullptr) return true;
  if (fileWork.failed) return false;
  if (fileWork.lock == nullptr) fileWork.lock = SDL_CreateMutex();
  if (fileWork.wake == nullptr) fileWork.wake = SDL_CreateCond();
  if (fileWork.done == nullptr) fileWork.done = SDL_CreateCond();
  if (fileWork.lock && fileWork.wake && fileWork.done)
    fileWork.worker = SDL_CreateThread(FileWorker, "files", nullptr);
  fileWork.failed = fileWork.worker == nullptr;
  return !fileWork.failed;
}

}  // namespace

void DoFileWorkOffFrame(void (*work)(void* data), void* data) {
  if (work == nullptr) return;
#ifndef __EMSCRIPTEN__
  // Work handed over by a job is done at once, where the job stands.
  if (!onFileWorker && StartFileWorker()) {
    SDL_LockMutex(fileWork.lock);
    while (fileWork.count >= kMaxJobs) SDL_CondWait(fileWork.done, fileWork.lock);
    fileWork.jobs[(fileWork.first + fileWork.count) % kMaxJobs] = {work, data};
    fileWork.count += 1;
    SDL_CondSignal(fileWork.wake);
    SDL_UnlockMutex(fileWork.lock);
    return;
  }
#endif
  // The page has no worker thread: the work is done in its frame.
  work(data);
}

void FinishFileWork() {
  if (fileWork.worker == nullptr || onFileWorker) return;
  SDL_LockMutex(fileWork.lock);
  while (fileWork.count > 0 || fileWork.busy) SDL_CondWait(fileWork.done, fileWork.lock);
  SDL_UnlockMutex(fileWork.lock);
}

void EndFileWork() {
  if (fileWork.worker != nullptr) {
    SDL_LockMutex(fileWork.lock);
    fileWork.stopping = true;  // the worker finishes every job on the list first
    SDL_CondSignal(fileWork.wake);
    SDL_UnlockMutex(fileWork.lock);
    SDL_WaitThread(fileWork.worker, nullptr);
    fileWork.worker = nullptr;
  }
  if (fileWork.done != nullptr) SDL_DestroyCond(fileWork.done);
  if (fileWork.wake != nullptr) SDL_DestroyCond(fileWork.wake);
  if (fileWork.lock != nullptr) SDL_DestroyMutex(fileWork.lock);
  fileWork = FileWorkState();
}
