// Shift-JIS text from arbitrary bytes: drawn (rendered for real through a
// headless window, and traced), drawn and read as marked text, converted, appended within a limit,
// shortened by a character, and checked as a player's name.
//
// Input layout: byte 0 chooses the name slot and the append limit; the rest
// is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text_markup.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/trace.h"
#include "scenario/interpreter.h"
#include "scenario/name_entry.h"
#include "scenario/text_window.h"

namespace {

std::string trace;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platformConfig.virtualClock = true;
  platformConfig.liveSeed = false;
  UseWindowedMode(1);
  SetScreenMode(800, 600, 16, 60);
  // Without a window the draws are only traced; that still checks the text.
  if (PlatformInit() == 0) SetDrawTargetBack(-2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const int slot = data[0] % 10;
  const int limit = data[0] % 48;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* sjis = text.c_str();  // up to the first zero byte

  SetTraceSink(&trace);
  SetFontSize(16 + (data[0] & 15));
  DrawText(10, 20, sjis, MakeColor(255, 255, 255), MakeColor(0, 0, 0));
  DrawTextFormat(10, 60, MakeColor(255, 200, 200), "%s", sjis);
  // The same bytes as marked text, in both encodings: drawn with a span
  // part hidden, measured, read for the tools. A span never passes the text,
  // and the words shown are never longer than the text.
  for (const bool shiftJis : {true, false}) {
    SetTextEncoding(shiftJis ? TextShiftJis : TextUtf8);
    DrawMarkedText(10, 100, sjis, MakeColor(255, 255, 255), data[0] & 7);
    (void)MarkedTextWidth(sjis);
    const int end = static_cast<int>(std::strlen(sjis));
    for (int i = 0; i < end; ++i) {
      const int span = MarkupSpanBytes(sjis, i, end, shiftJis);
      Check(span == 0 || (span >= 5 && i + span <= end && sjis[i + span - 1] == '}'));
    }
    Check(ShownWords(sjis, end, shiftJis).size() <= static_cast<size_t>(end));
    const MarkupProblem problem =
        FindMarkupProblem(text.substr(0, static_cast<size_t>(end)), shiftJis);
    Check(problem.message.empty() == (problem.offset < 0));
    Check(problem.offset < end);
  }
  SetTextEncoding(TextShiftJis);
  SetTraceSink(nullptr);
  trace.clear();
  const std::string utf8 = SjisToUtf8(sjis);
  const std::string back = Utf8ToSjis(utf8);
  (void)back;

  // Appending within a limit never splits a character and never passes it.
  char buffer[64];
  std::memset(buffer, 0x7F, sizeof buffer);
  buffer[0] = 0;
  AppendTextLimited(buffer, limit, sjis);
  const size_t length = std::strlen(buffer);
  Check(length <= static_cast<size_t>(limit));
  Check(std::memcmp(buffer, sjis, length) == 0);
  for (size_t i = length + 1; i < sizeof buffer; ++i) Check(buffer[i] == 0x7F);
  while (buffer[0] != 0) {
    const size_t before = std::strlen(buffer);
    const int removed = RemoveLastChar(buffer);
    Check(removed >= 1 && removed <= 2 && std::strlen(buffer) + removed == before);
  }

  // A name slot holds the first ten bytes, terminated or not.
  names = NameSlots{};
  nameEntry = NameEntryState{};
  interp = Interpreter{};
  std::memcpy(names.slots[slot], data + 1, size - 1 < 10 ? size - 1 : 10);
  const int verdict = ValidateName(names.slots[slot]);
  Check(verdict == kNameAccepted || verdict == kNameHasBlankOrHalfWidth || verdict == kNameEmpty);
  nameEntry.slot = slot;
  // An empty name takes the default name, which is accepted.
  const bool empty = names.slots[slot][0] == 0;
  CheckEnteredName();
  Check((verdict == kNameAccepted || empty) == (interp.waitFlags[WaitFlagNameEntry] == 0));
  // The speaker name box takes a field with name references.
  char field[20] = {};
  std::memcpy(field, data + 1, size - 1 < 19 ? size - 1 : 19);
  SetSpeakerName(field);
  Check(std::memchr(page.speakerName, 0, sizeof page.speakerName) != nullptr);
  return 0;
}
