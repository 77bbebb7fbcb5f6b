// The modal one-line text entry: the one place where a kit call runs its own
// loop of events, drawing and presenting inside a frame of the game. It draws
// over a copy of the picture as it was when the entry opened, and puts that
// picture back when it closes. In a replay the log's `type` events answer it
// at once.
#include <string.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <stdlib.h>
#endif

#include <string>

#include "platform/frame_list.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int kMaxEntryBytes = 1024;
constexpr int kEntryFrameMillis = 16;

enum EntryResult { EntryClosed = -1, EntryOpen = 0, EntryConfirmed = 1, EntryCancelled = 2 };

struct EntryState {
  char text[kMaxEntryBytes + 1] = {};
  std::string composition;  // UTF-8, shown underlined while the input method composes
  int result = EntryOpen;
};

void HandleEntryEvent(const SDL_Event& e, int maxBytes, int cancelAllowed, EntryState* s) {
  if (HandleWindowEvent(e)) {
    // A close request ends the entry as a closed window would; the game
    // then answers the request.
    if (platform.windowClosed || platform.closeRequests > 0) s->result = EntryClosed;
    return;
  }
  // A pad's A confirms what is typed and B cancels where cancelling is
  // allowed; neither press reaches the game after the entry.
  if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
    s->result = EntryConfirmed;
    return;
  }
  if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
    if (cancelAllowed) s->result = EntryCancelled;
    return;
  }
  ApplyEntryInputEvent(e);  // consumed here; releases still count for after the entry
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // The mouse ends it too: a left click confirms, a right one cancels.
      if (!s->composition.empty()) break;
      if (e.button.button == SDL_BUTTON_LEFT) s->result = EntryConfirmed;
      if (e.button.button == SDL_BUTTON_RIGHT && cancelAllowed) s->result = EntryCancelled;
      break;
    case SDL_TEXTINPUT:
      AppendTextLimited(s->text, maxBytes, Utf8ToText(e.text.text).c_str());
      s->composition.clear();
      break;
    case SDL_TEXTEDITING:
      s->composition = e.edit.text;
      break;
    case SDL_KEYDOWN:
      if (!s->composition.empty()) break;  // the input method owns these keys
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_BACKSPACE:
          RemoveLastChar(s->text);
          break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
          s->result = EntryConfirmed;
          break;
        case SDL_SCANCODE_ESCAPE:
          if (cancelAllowed) s->result = EntryCancelled;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void DrawEntry(int x, int y, SDL_Texture* snapshot, const EntryState& s, Uint32 ticks) {
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  SDL_SetTextureBlendMode(snapshot, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(platform.renderer, snapshot, nullptr, nullptr);
  const unsigned white = MakeColor(255, 255, 255), edge = MakeColor(1, 1, 1);
  int width = DrawUtf8Untraced(x, y, TextToUtf8(s.text), white, edge, false);
  width += DrawUtf8Untraced(x + width, y, s.composition, MakeColor(255, 255, 160), edge, true);
  if ((ticks / 500) % 2 == 0) {  // blinking caret
    SDL_SetRenderDrawBlendMode(platform.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(platform.renderer, 255, 255, 255, 255);
    SDL_Rect caret = {x + width + 1, y, 2, GetFontSize()};
    SDL_RenderFillRect(platform.renderer, &caret);
  }
  ShowDrawTarget();
}

#ifdef __EMSCRIPTEN__
// In the browser the text is typed into the page's own text field (page.js),
// laid over the place the game draws it, so the browser's input method works
// as in any web form; the game reads the field every frame and draws what it
// holds, cut to what fits in maxBytes of Shift-JIS.
EM_JS(int, WebEntryOpen, (int x, int y, int height), {
  if (!Module.webEntry) return 0;
  Module.webEntry.open(x, y, height);
  return 1;
});
EM_JS(int, WebEntryState, (), { return Module.webEntry.state(); });
EM_JS(char*, WebEntryText, (int composing), {
  var text = composing ? Module.webEntry.composing() : Module.webEntry.text();
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  if (out) stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, WebEntrySetText, (const char* text), { Module.webEntry.setText(UTF8ToString(text)); });
EM_JS(void, WebEntryClose, (), { Module.webEntry.close(); });

std::string TakeWebText(int composing) {
  char* text = WebEntryText(composing);
  std::string out = text ? text : "";
  free(text);
  return out;
}

void ReadWebEntry(int maxBytes, int cancelAllowed, EntryState* s) {
  const int state = WebEntryState();
  s->composition = TakeWebText(1);
  const std::string typed = TakeWebText(0);
  s->text[0] = 0;
  AppendTextLimited(s->text, maxBytes, Utf8ToText(typed).c_str());
  // What did not fit (or has no Shift-JIS form) leaves the field too.
  if (s->composition.empty()) {
    const std::string kept = TextToUtf8(s->text);
    if (kept != typed) WebEntrySetText(kept.c_str());
  }
  if (state == EntryConfirmed) s->result = EntryConfirmed;
  if (state == EntryCancelled && cancelAllowed) s->result = EntryCancelled;
}
#endif

int RunLiveEntry(int x, int y, int maxBytes, int cancelAllowed, EntryState* s) {
  SDL_Texture* snapshot = SDL_CreateTexture(platform.renderer, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_TARGET, kGameWidth, kGameHeight);
  if (!snapshot) return EntryClosed;
  FlushDrawList();       // the snapshot is the frame as drawn so far
  ForgetShownPicture();  // the entry draws straight into the draw target
  SDL_SetRenderTarget(platform.renderer, snapshot);
  SDL_SetTextureBlendMode(platform.drawTarget, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(platform.renderer, platform.drawTarget, nullptr, nullptr);
  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);

  SDL_Rect imeArea = {x, y, 200, GetFontSize()};
  SDL_SetTextInputRect(&imeArea);
  SDL_StartTextInput();
  DownloadWholeFonts();
#ifdef __EMSCRIPTEN__
  const bool webField = WebEntryOpen(x, y, GetFontSize()) != 0;
#endif
  platform.traceSuppressed++;
  while (s->result == EntryOpen) {
    SDL_Event e;
    while (s->result == EntryOpen && SDL_PollEvent(&e))
      HandleEntryEvent(e, maxBytes, cancelAllowed, s);
#ifdef __EMSCRIPTEN__
    if (webField && s->result == EntryOpen) ReadWebEntry(maxBytes, cancelAllowed, s);
#endif
    if (s->result != EntryOpen) break;
    DrawEntry(x, y, snapshot, *s, SDL_GetTicks());
    SDL_Delay(kEntryFrameMillis);
  }
  platform.traceSuppressed--;
#ifdef __EMSCRIPTEN__
  if (webField) WebEntryClose();
#endif
  SDL_StopTextInput();

  SDL_SetRenderTarget(platform.renderer, platform.drawTarget);
  SDL_SetTextureBlendMode(snapshot, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(platform.renderer, snapshot, nullptr, nullptr);
  SDL_DestroyTexture(snapshot);
  ForgetShownPicture();
  return s->result;
}

}  // namespace

// --- The frame-by-frame entry -------------------------------------------------------

namespace {

struct FrameEntry {
  bool open = false;
  bool live = false;        // SDL's text input is on
  std::string typed;        // typed since the last TakeEntryText, in the story's encoding
  std::string composition;  // UTF-8
};
FrameEntry frameEntry;

}  // namespace

bool TakeFrameEntryEvent(const SDL_Event& e) {
  if (!frameEntry.open) return false;
  switch (e.type) {
    case SDL_TEXTINPUT:
      // Bounded: a name's worth is all the game takes each frame.
      if (frameEntry.typed.size() < kMaxEntryBytes) frameEntry.typed += Utf8ToText(e.text.text);
      frameEntry.composition.clear();
      return true;
    case SDL_TEXTEDITING:
      frameEntry.composition = e.edit.text;
      return true;
    case SDL_KEYDOWN:
      if (frameEntry.composition.empty()) return false;
      ApplyEntryInputEvent(e);  // the input method owns the keys while it composes
      return true;
    default:
      return false;
  }
}

int OpenTextEntry(int x, int y, int maxBytes, char* buffer) {
  if (maxBytes < 0) maxBytes = 0;
  if (maxBytes > kMaxEntryBytes) maxBytes = kMaxEntryBytes;
  frameEntry = FrameEntry{};
  int result = EntryClosed;
  char text[kMaxEntryBytes + 1] = {};
  if (!buffer) {
    result = EntryClosed;
  } else if (platformConfig.replay) {
    std::string typed;
    if (ReplayTakeTyped(platform.frame, false, &typed) == 1) {
      result = EntryConfirmed;
      AppendTextLimited(text, maxBytes, Utf8ToText(typed).c_str());
    } else if (ReplayTakeEntryOpen(platform.frame)) {
      result = EntryOpen;
    }
  } else if (platform.initialised && !platform.windowClosed) {
    result = EntryOpen;
    SDL_Rect imeArea = {x, y, 200, GetFontSize()};
    SDL_SetTextInputRect(&imeArea);
    SDL_StartTextInput();
    frameEntry.live = true;
  }
  if (result == EntryConfirmed) {
    memcpy(buffer, text, strlen(text) + 1);
    RecordTyped(platform.frame, text);
  }
  if (result == EntryOpen) {
    frameEntry.open = true;
    RecordEntryOpen(platform.frame);
    TraceLine("OpenTextEntry %d %d %d", x, y, maxBytes);
  } else {
    // Answered at once, as the modal entry is.
    TraceLine("ReadTextInput %d %d %d %d %s", x, y, maxBytes, result,
              TraceQuote(result == EntryConfirmed ? text : "").c_str());
  }
  return result;
}

int TakeEntryText(char* buffer, int maxBytes) {
  if (!frameEntry.open || !buffer) return 0;
  if (maxBytes < 0) maxBytes = 0;
  if (maxBytes > kMaxEntryBytes) maxBytes = kMaxEntryBytes;
  if (platformConfig.replay) {
    std::string typed;
    if (ReplayTakeTyped(platform.frame, false, &typed) == 1) {
      buffer[0] = 0;
      AppendTextLimited(buffer, maxBytes, Utf8ToText(typed).c_str());
      return 1;
    }
    std::string text;
    ReplayTakeEntryText(platform.frame, &text);
    frameEntry.typed += Utf8ToText(text);
  }
  if (!frameEntry.typed.empty()) {
    RecordEntryText(platform.frame, frameEntry.typed.c_str());
    AppendTextLimited(buffer, maxBytes, frameEntry.typed.c_str());
    frameEntry.typed.clear();
  }
  return 0;
}

void GetEntryComposition(char* out, int size) {
  if (!out || size <= 0) return;
  out[0] = 0;
  if (frameEntry.open) AppendTextLimited(out, size - 1, Utf8ToText(frameEntry.composition).c_str());
}

void CloseTextEntry(const char* text) {
  if (!frameEntry.open) return;
  if (frameEntry.live) SDL_StopTextInput();
  frameEntry = FrameEntry{};
  TraceLine("CloseTextEntry %s", TraceQuote(text ? text : "").c_str());
}

int ReadTextInput(int x, int y, int maxBytes, char* buffer, int cancelAllowed) {
  const int requested = maxBytes;
  if (maxBytes < 0) maxBytes = 0;
  if (maxBytes > kMaxEntryBytes) maxBytes = kMaxEntryBytes;
  EntryState s;
  if (!buffer) {
    s.result = EntryClosed;
  } else if (platformConfig.replay) {
    std::string typed;
    const int taken = ReplayTakeTyped(platform.frame, cancelAllowed != 0, &typed);
    s.result = taken == 1 ? EntryConfirmed : taken == 2 ? EntryCancelled : EntryClosed;
    if (s.result == EntryConfirmed) AppendTextLimited(s.text, maxBytes, Utf8ToText(typed).c_str());
  } else if (!platform.initialised || platform.windowClosed) {
    s.result = EntryClosed;
  } else {
    RunLiveEntry(x, y, maxBytes, cancelAllowed, &s);
  }
  if (s.result == EntryConfirmed) {
    memcpy(buffer, s.text, strlen(s.text) + 1);
    RecordTyped(platform.frame, s.text);
  } else if (s.result == EntryCancelled) {
    RecordCancelled(platform.frame);
  }
  TraceLine("ReadTextInput %d %d %d %d %s", x, y, requested, s.result,
            TraceQuote(s.result == EntryConfirmed ? s.text : "").c_str());
  return s.result;
}
