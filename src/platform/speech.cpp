// Speech for self-voicing: texts handed to the system's speech service and
// never waited for. A frame only puts the text in a small queue; a worker
// thread of its own opens the service (which may take a while, or start a
// server) and passes the texts on. A text that interrupts empties the queue
// and cuts off what is being said.
//
// Services, first found first used: on Linux speech-dispatcher (libspeechd),
// else espeak-ng's library, both opened at run time so that the game starts
// and plays without either; on Windows SAPI's voice; in a browser the page's
// Web Speech API. The replay program speaks nothing: it traces each text as
// a Speak line, so tests read what would have been said.
#include <SDL2/SDL.h>
#include <string.h>

#include <deque>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef _WIN32
#include "platform/windows_api.h"
// After windows_api.h, which moves Windows' names out of the platform layer's way.
#include <objbase.h>
#endif

namespace {

constexpr size_t kMaxSpeechBytes = 2000;  // a longer text is cut (a page is far shorter)
// Texts waiting; the oldest go first when full. (A browser speaks from its own
// queue: the page has no worker, and the names it does without are marked.)
[[maybe_unused]] constexpr size_t kMaxQueued = 32;

struct SpeechItem {
  std::string utf8;
  bool interrupt = false;
};

// The services' entry points, looked up by name when the worker starts.
struct SpeechService {
  void* library = nullptr;
  // speech-dispatcher
  void* connection = nullptr;
  int (*spdSay)(void*, int, const char*) = nullptr;
  int (*spdCancel)(void*) = nullptr;
  int (*spdSetLanguage)(void*, const char*) = nullptr;
  void (*spdClose)(void*) = nullptr;
  // espeak-ng
  int (*espeakSynth)(const void*, size_t, unsigned, int, unsigned, unsigned, unsigned*,
                     void*) = nullptr;
  int (*espeakCancel)() = nullptr;
  int (*espeakSetVoiceByName)(const char*) = nullptr;
  int (*espeakTerminate)() = nullptr;
#ifdef _WIN32
  void* sapiVoice = nullptr;  // ISpVoice*
#endif
};

struct SpeechState {
  SDL_Thread* worker = nullptr;
  SDL_mutex* lock = nullptr;
  SDL_cond* wake = nullptr;
  std::deque<SpeechItem> queue;
  std::string language = "ja";
  bool languageChanged = true;
  bool stopping = false;
  bool failed = false;  // no service could be opened: texts are dropped
};
SpeechState speech;

// speech-dispatcher's values that the calls below use.
[[maybe_unused]] constexpr int kSpdModeThreaded = 1;
constexpr int kSpdPriorityText = 3;
// espeak-ng's: asynchronous playback, character positions, UTF-8 text.
[[maybe_unused]] constexpr int kEspeakPlayback = 0;
constexpr int kEspeakPositionCharacter = 1;
constexpr unsigned kEspeakCharsUtf8 = 1;

template <typename F>
bool Find(void* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  return *out != nullptr;
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
bool OpenSpeechDispatcher(SpeechService* s) {
  void* lib = SDL_LoadObject("libspeechd.so.2");
  if (lib == nullptr) return false;
  void* (*spdOpen)(const char*, const char*, const char*, int) = nullptr;
  if (!Find(lib, "spd_open", &spdOpen) || !Find(lib, "spd_say", &s->spdSay) ||
      !Find(lib, "spd_cancel", &s->spdCancel) ||
      !Find(lib, "spd_set_language", &s->spdSetLanguage) || !Find(lib, "spd_close", &s->spdClose)) {
    SDL_UnloadObject(lib);
    return false;
  }
  s->connection = spdOpen("hollowmere", "main", nullptr, kSpdModeThreaded);
  if (s->connection == nullptr) {
    SDL_UnloadObject(lib);
    return false;
  }
  s->library = lib;
  return true;
}

bool OpenEspeak(SpeechService* s) {
  void* lib = SDL_LoadObject("libespeak-ng.so.1");
  if (lib == nullptr) return false;
  int (*initialise)(int, int, const char*, int) = nullptr;
  if (!Find(lib, "espeak_Initialize", &initialise) || !Find(lib, "espeak_Synth", &s->espeakSynth) ||
      !Find(lib, "espeak_Cancel", &s->espeakCancel) ||
      !Find(lib, "espeak_SetVoiceByName", &s->espeakSetVoiceByName) ||
      !Find(lib, "espeak_Terminate", &s->espeakTerminate) ||
      initialise(kEspeakPlayback, 0, nullptr, 0) <= 0) {
    SDL_UnloadObject(lib);
    return false;
  }
  s->library = lib;
  return true;
}
#endif

#ifdef _WIN32
// SAPI's voice object, called through its interface table: the entries used
// are Speak (index 20 of ISpVoice) and Release (IUnknown's index 2).
constexpr GUID kClsidSpVoice = {
    0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
constexpr GUID kIidSpVoice = {
    0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};
constexpr DWORD kSpeakAsync = 1, kSpeakPurge = 2;

bool OpenSapi(SpeechService* s) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return false;
  return SUCCEEDED(
      CoCreateInstance(kClsidSpVoice, nullptr, CLSCTX_ALL, kIidSpVoice, &s->sapiVoice));
}

void SapiSpeak(void* voice, const std::string& utf8, bool interrupt) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (n <= 0) return;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
  using SpeakFn = HRESULT(STDMETHODCALLTYPE*)(void*, LPCWSTR, DWORD, ULONG*);
  SpeakFn fn = reinterpret_cast<SpeakFn>((*reinterpret_cast<void***>(voice))[20]);
  fn(voice, wide.c_str(), kSpeakAsync | (interrupt ? kSpeakPurge : 0), nullptr);
}
#endif

bool OpenService(SpeechService* s) {
#if defined(_WIN32)
  return OpenSapi(s);
#elif defined(__EMSCRIPTEN__)
  (void)s;
  return false;
#else
  return OpenSpeechDispatcher(s) || OpenEspeak(s);
#endif
}

void SetServiceLanguage(SpeechService* s, const std::string& language) {
  if (s->spdSetLanguage != nullptr) s->spdSetLanguage(s->connection, language.c_str());
  if (s->espeakSetVoiceByName != nullptr) s->espeakSetVoiceByName(language.c_str());
}

void SayWith(SpeechService* s, const SpeechItem& item) {
  if (s->spdSay != nullptr) {
    if (item.interrupt) s->spdCancel(s->connection);
    s->spdSay(s->connection, kSpdPriorityText, item.utf8.c_str());
  } else if (s->espeakSynth != nullptr) {
    if (item.interrupt) s->espeakCancel();
    s->espeakSynth(item.utf8.c_str(), item.utf8.size() + 1, 0, kEspeakPositionCharacter, 0,
                   kEspeakCharsUtf8, nullptr, nullptr);
  }
#ifdef _WIN32
  if (s->sapiVoice != nullptr) SapiSpeak(s->sapiVoice, item.utf8, item.interrupt);
#endif
}

void CloseService(SpeechService* s) {
  if (s->spdClose != nullptr) s->spdClose(s->connection);
  if (s->espeakTerminate != nullptr) {
    s->espeakCancel();
    s->espeakTerminate();
  }
#ifdef _WIN32
  if (s->sapiVoice != nullptr) {
    using ReleaseFn = ULONG(STDMETHODCALLTYPE*)(void*);
    reinterpret_cast<ReleaseFn>((*reinterpret_cast<void***>(s->sapiVoice))[2])(s->sapiVoice);
    CoUninitialize();
  }
#endif
  if (s->library != nullptr) SDL_UnloadObject(s->library);
  *s = SpeechService{};
}

int SpeechWorker(void*) {
  SpeechService service;
  const bool opened = OpenService(&service);
  SDL_LockMutex(speech.lock);
  if (!opened) {
    speech.failed = true;
    speech.queue.clear();
    SDL_UnlockMutex(speech.lock);
    SDL_Log("self-voicing: no speech service found (speech-dispatcher or espeak-ng)");
    return 0;
  }
  while (!speech.stopping) {
    if (speech.queue.empty() && !speech.languageChanged) {
      SDL_CondWait(speech.wake, speech.lock);
      continue;
    }
    const bool changeLanguage = speech.languageChanged;
    const std::string language = speech.language;
    speech.languageChanged = false;
    SpeechItem item;
    const bool haveItem = !speech.queue.empty();
    if (haveItem) {
      item = std::move(speech.queue.front());
      speech.queue.pop_front();
    }
    SDL_UnlockMutex(speech.lock);
    if (changeLanguage) SetServiceLanguage(&service, language);
    if (haveItem) SayWith(&service, item);
    SDL_LockMutex(speech.lock);
  }
  SDL_UnlockMutex(speech.lock);
  CloseService(&service);
  return 0;
}

[[maybe_unused]] bool StartWorker() {
  if (speech.worker != nullptr) return true;
  if (speech.failed) return false;
  if (speech.lock == nullptr) speech.lock = SDL_CreateMutex();
  if (speech.wake == nullptr) speech.wake = SDL_CreateCond();
  if (speech.lock == nullptr || speech.wake == nullptr) {
    speech.failed = true;
    return false;
  }
  speech.worker = SDL_CreateThread(SpeechWorker, "speech", nullptr);
  if (speech.worker == nullptr) speech.failed = true;
  return speech.worker != nullptr;
}

// The text as the speech services take it: UTF-8, cut at a character
// boundary when very long.
std::string SpeechText(const char* text) {
  std::string utf8 = TextToUtf8(text);  // in the game's text encoding
  if (utf8.size() > kMaxSpeechBytes) {
    size_t cut = kMaxSpeechBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    utf8.resize(cut);
  }
  return utf8;
}

}  // namespace

void Speak(const char* text, int interrupt) {
  if (text == nullptr || text[0] == 0) return;
  if (platformConfig.replay) {
    TraceLine("Speak %s", TraceQuote(text).c_str());
    return;
  }
#ifdef __EMSCRIPTEN__
  const std::string utf8 = SpeechText(text);
  // The block is JavaScript, whose === the formatter would split.
  // clang-format off
  EM_ASM(
      {
        if (typeof speechSynthesis === 'undefined') return;
        if ($1) speechSynthesis.cancel();
        const u = new SpeechSynthesisUtterance(UTF8ToString($0));
        u.lang = UTF8ToString($2);
        speechSynthesis.speak(u);
      },
      utf8.c_str(), interrupt, speech.language.c_str());
  // clang-format on
#else
  if (!StartWorker()) return;
  SpeechItem item{SpeechText(text), interrupt != 0};
  SDL_LockMutex(speech.lock);
  if (item.interrupt) speech.queue.clear();
  if (speech.queue.size() >= kMaxQueued) speech.queue.pop_front();
  speech.queue.push_back(std::move(item));
  SDL_CondSignal(speech.wake);
  SDL_UnlockMutex(speech.lock);
#endif
}

void StopSpeaking() {
  if (platformConfig.replay) return;
#ifdef __EMSCRIPTEN__
  // clang-format off
  EM_ASM({
    if (typeof speechSynthesis !== 'undefined') speechSynthesis.cancel();
  });
  // clang-format on
#else
  if (speech.worker == nullptr) return;
  // An empty interrupting text cuts off the voice and says nothing.
  SDL_LockMutex(speech.lock);
  speech.queue.clear();
  speech.queue.push_back(SpeechItem{" ", true});
  SDL_CondSignal(speech.wake);
  SDL_UnlockMutex(speech.lock);
#endif
}

void SetSpeechLanguage(const char* language) {
  if (language == nullptr || language[0] == 0) return;
  std::string tag(language, strnlen(language, 16));
  if (speech.lock != nullptr) SDL_LockMutex(speech.lock);
  if (tag != speech.language) {
    speech.language = tag;
    speech.languageChanged = true;
    if (speech.wake != nullptr) SDL_CondSignal(speech.wake);
  }
  if (speech.lock != nullptr) SDL_UnlockMutex(speech.lock);
}

void EndSpeech() {
  if (speech.worker != nullptr) {
    SDL_LockMutex(speech.lock);
    speech.stopping = true;
    speech.queue.clear();
    SDL_CondSignal(speech.wake);
    SDL_UnlockMutex(speech.lock);
    SDL_WaitThread(speech.worker, nullptr);
    speech.worker = nullptr;
  }
  if (speech.wake != nullptr) SDL_DestroyCond(speech.wake);
  if (speech.lock != nullptr) SDL_DestroyMutex(speech.lock);
  speech = SpeechState{};
}
