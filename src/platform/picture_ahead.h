// Pictures decoded ahead of the frame that shows them. The story names the
// picture files its next lines will show (PicturesAhead in platform.h); a
// worker thread decodes them into surfaces, and LoadImage takes a finished
// one instead of decoding the file itself. Only src/platform/ and the
// platform's tests include this header.
#pragma once
#include <SDL2/SDL.h>
#include <stddef.h>

#include <string>
#include <vector>

// A picture decoded off the frame: the file's bytes as read and the ARGB8888
// surface they decode to.
struct DecodedPicture {
  std::string path;
  std::string fileBytes;  // a frame takes the surface only when the file still reads the same
  SDL_Surface* surface = nullptr;
  bool opaque = false;
};

// The wanted paths, the one being decoded and the finished surfaces, with
// their bounds. Not locked: the caller holds the lock (or, in tests, is the
// only thread).
class PictureAheadQueue {
 public:
  static constexpr size_t kMaxWanted = 8;
  // Finished surfaces and their files waiting for their frame, at most; a
  // picture that would pass the bound waits undecoded (and is decoded by its
  // frame if the story gets there first).
  static constexpr size_t kMaxReadyBytes = 12u << 20;

  PictureAheadQueue() = default;
  PictureAheadQueue(const PictureAheadQueue&) = delete;
  PictureAheadQueue& operator=(const PictureAheadQueue&) = delete;
  ~PictureAheadQueue() { Clear(); }

  // The story's newest list, nearest first (at most kMaxWanted are kept;
  // repeats and empty names dropped). A finished picture no longer wanted is
  // freed.
  void Want(const std::vector<std::string>& paths);
  // The next path to decode, marked busy; false when nothing is to be done
  // (all decoded or busy, or the bound reached).
  bool NextJob(std::string* path);
  // The worker's result for the busy path: kept when still wanted and within
  // the bound, else freed. A failed decode (no surface) is not retried while
  // the path stays wanted.
  void Finished(DecodedPicture picture);
  // Whether a path is being decoded now, or one waits to be.
  bool HasWork() const;
  // Whether the path is being decoded now.
  bool Busy(const std::string& path) const { return !busy.empty() && busy == path; }
  // Hands over the finished picture of the path when its file bytes are
  // these; the caller then owns the surface, and the path leaves the list. A
  // picture whose file changed is freed.
  SDL_Surface* Take(const std::string& path, const std::string& fileBytes, bool* opaque);
  size_t ReadyBytes() const { return readyBytes; }
  size_t ReadyCount() const { return ready.size(); }
  size_t WantedCount() const { return wanted.size(); }
  void Clear();

 private:
  static size_t BytesOf(const DecodedPicture& p);
  bool Wanted(const std::string& path) const;
  bool Ready(const std::string& path) const;
  const std::string* FirstUndone() const;  // the nearest wanted path still to decode
  void Drop(size_t index);

  std::vector<std::string> wanted;
  std::vector<std::string> failed;  // decoded without a picture, while still wanted
  std::string busy;
  std::vector<DecodedPicture> ready;
  size_t readyBytes = 0;
};

// The picture's bytes, checked and cut by LoadImage's checks, as an ARGB8888
// surface; null when they do not decode.
SDL_Surface* DecodePictureBytes(const std::string& bytes, bool* opaque);
// The worker's read: the file's bytes into fileBytes, then checked and
// decoded as LoadImage does, saying nothing on standard error (the frame that
// loads a refused picture says why). Null when refused or not decoded.
SDL_Surface* ReadPictureQuietly(const char* path, std::string* fileBytes, bool* opaque);

// The path LoadImage reads for the asked one (a translation's own picture
// when there is one).
std::string LocalizedPicturePath(const char* path);

// The finished picture for the path, when the worker decoded these very
// bytes; waits for the worker when it is decoding this path now. Null when the
// caller must decode the bytes itself.
SDL_Surface* TakePictureAhead(const std::string& path, const std::string& fileBytes, bool* opaque);
// Waits (a few seconds at most) until the worker has decoded all it can of
// the list; then the number of pictures it holds ready. For tests.
size_t WaitForPicturesAhead();
// Stops the worker and frees what it holds (PlatformEnd).
void EndPicturesAhead();
