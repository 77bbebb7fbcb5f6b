// The text window: the page of rows and the typewriter that fills them from
// the script, name references, the fast fill at a click, the blinking end
// cursor, the speaker name box, the window records, the two story gauges,
// and the small typewriter of the fixed system messages.
//
// Invariants: a row's last byte is never written, so every row stays
// terminated; nothing is stored while there is no current row (-1);
// a name slot is read only within its 10 bytes.
#include "scenario/text_window.h"

#include <string.h>

#include <string>
#include <vector>

#include "core/preferences.h"
#include "core/self_voicing.h"
#include "core/story_state.h"
#include "core/system_media.h"
#include "core/system_text.h"
#include "core/text_markup.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/line_wrap.h"
#include "scenario/name_entry.h"
#include "scenario/read_lines.h"
#include "scenario/script_store.h"

TextPage page;
SystemMessageState systemMessage;

// The system messages typed by name entry and the save/load screen, by
// number: the table's texts from the name's refusal on.
static_assert(TextMessageNone - TextNameBlankOrHalfWidth + 1 == kSystemMessageCount,
              "the table holds every system message");
const char* SystemMessage(int index) {
  if (index < 0 || index >= kSystemMessageCount) return "";
  return SystemText(static_cast<SystemTextId>(TextNameBlankOrHalfWidth + index));
}

namespace {

constexpr int kNameBytes = static_cast<int>(sizeof(NameSlots::slots[0]));
constexpr int kNameReferenceBytes = 8;  // a reference shows at most 8 name bytes
constexpr int kEndCursorX = 695, kEndCursorY = 551;
constexpr int kNamePlateX = 68, kNamePlateY = 421;  // under the name drawn at (88, 434)
constexpr int kBlinkShown = 50, kBlinkPeriod = 90;
constexpr int kNoticeX = 200, kNoticeY = 8;  // clear of the gauges at the top left

constexpr int kStandardRowRoom = 640;
constexpr int kStandardWindowBottom = 580;
constexpr int kWindowBottomMargin = 10;  // the window picture's frame

bool HasCurrentRow() {
  return page.currentRow >= 0 && page.currentRow < kPageRows;
}

bool Utf8Story() {
  return GetTextEncoding() == TextUtf8;
}

// The bytes a row may hold with its terminator.
int RowLimit() {
  return Utf8Story() ? kRowBytes : kShiftJisRowBytes;
}

// Writes n bytes at the row column of the current row and moves the column
// on. Bytes that would reach the row's terminator are dropped whole.
void PutRowBytes(const unsigned char* bytes, int n) {
  if (page.rowColumn < 0) page.rowColumn = 0;
  if (page.rowColumn + n > RowLimit() - 1) return;
  if (HasCurrentRow()) {
    for (int i = 0; i < n; ++i)
      page.rows[page.currentRow][page.rowColumn + i] = static_cast<char>(bytes[i]);
  }
  page.rowColumn += n;
}

void EndNameReference() {
  page.nameRefSlot = 0;
  page.nameRefIndex = 0;
}

const char* ReferencedName() {
  const int slot = page.nameRefSlot - '0';
  if (slot < 0 || slot > 9) return nullptr;
  return NameOf(slot);
}

// One step of a name reference: the next two name bytes. A name of odd
// length ends with its last byte; its terminator is never copied.
void CopyNameBytes() {
  const char* name = ReferencedName();
  if (name == nullptr) {
    EndNameReference();
    return;
  }
  for (int k = 0; k < 2 && page.nameRefIndex < kNameReferenceBytes; ++k) {
    const unsigned char c = static_cast<unsigned char>(name[page.nameRefIndex]);
    if (c == 0) break;
    PutRowBytes(&c, 1);
    page.nameRefIndex += 1;
  }
  if (page.nameRefIndex >= kNameReferenceBytes || name[page.nameRefIndex] == 0) EndNameReference();
}

void MarkRowSource();

// --- Spans of markup ------------------------------------------------------

// The span of markup at the line's byte `column` as the row keeps it: its
// name references replaced by the names (a name's own '{', '|', '}' and '#'
// left out, so they cannot end the span), or "" when no well-formed span starts
// there.
std::string SpanAt(int line, int column) {
  if (line < 0 || line >= kScriptLines) return std::string();
  const char* text = script.lines[line];
  const int bytes = MarkupSpanBytes(text, column, kLineBytes, !Utf8Story());
  std::string span;
  for (int i = column; i < column + bytes;) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const unsigned char d = i + 1 < column + bytes ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (b == '%' && d >= '0' && d <= '9') {
      const char* name = NameOf(d - '0');
      const int limit = Utf8Story() ? kWholeNameBytes - 1 : kNameReferenceBytes;
      for (int k = 0; k < limit && name[k] != 0;) {
        int n = CharBytes(name + k);
        if (n <= 0 || k + n > limit) break;
        const bool markup =
            n == 1 && (name[k] == '{' || name[k] == '|' || name[k] == '}' || name[k] == '#');
        if (!markup) span.append(name + k, static_cast<size_t>(n));
        k += n;
      }
      i += 2;
      continue;
    }
    span += static_cast<char>(b);
    i += 1;
  }
  return span;
}

// True when the span at the line's column (it reads as one) holds ruby.
bool SpanHoldsRuby(const std::string& span) {
  return HoldsRuby(span.c_str(), static_cast<int>(span.size()), !Utf8Story());
}

// The characters of a span's words.
int SpanCharacters(const std::string& span) {
  const std::string words = ShownWords(span.c_str(), static_cast<int>(span.size()), !Utf8Story());
  int count = 0;
  for (size_t i = 0; i < words.size(); i += static_cast<size_t>(CharBytes(words.c_str() + i)))
    ++count;
  return count;
}

// At a '{' under the script cursor: a span goes into the row whole, its
// first character shown; any other '{' is shown as it is.
void StartSpan() {
  const std::string span = SpanAt(interp.line, interp.column);
  const int bytes =
      MarkupSpanBytes(script.lines[interp.line], interp.column, kLineBytes, !Utf8Story());
  if (span.empty()) {
    const unsigned char brace[2] = {'{', '{'};
    PutRowBytes(brace, 2);
    interp.column += 1;
    return;
  }
  const int before = page.rowColumn;
  PutRowBytes(reinterpret_cast<const unsigned char*>(span.data()), static_cast<int>(span.size()));
  page.spanEnd = interp.column + bytes;
  page.spanHidden = page.rowColumn != before ? SpanCharacters(span) - 1 : 0;
  if (page.spanHidden <= 0) {
    page.spanHidden = 0;
    interp.column = page.spanEnd;
    return;
  }
  // The cursor stands inside the span while it types (never at a line's
  // first byte, which would read as a line not begun).
  interp.column += 1;
}

// One more character of the span being typed; the cursor leaves it with
// its last.
void RevealSpanCharacter() {
  page.spanHidden -= 1;
  if (page.spanHidden > 0) return;
  page.spanHidden = 0;
  if (page.spanEnd > interp.column && page.spanEnd <= kLineBytes) interp.column = page.spanEnd;
}

// --- Wrapping (UTF-8 stories) ---------------------------------------------

// The width a row of text may take: the text window's picture less the
// margins on both sides.
int RowRoom() {
  const WindowRecord& window = page.windows[0];
  int w = 0, h = 0;
  if (window.image <= 0 || GetImageSize(window.image, &w, &h) != 0 || w <= 0)
    return kStandardRowRoom;
  const int room = w - 2 * (page.originX - window.x);
  return room > 0 ? room : kStandardRowRoom;
}

// Where the text window's inside ends, below its last row.
int WindowBottom() {
  const WindowRecord& window = page.windows[0];
  int w = 0, h = 0;
  if (window.image <= 0 || GetImageSize(window.image, &w, &h) != 0 || h <= 0)
    return kStandardWindowBottom;
  return window.y + h - kWindowBottomMargin;
}

// The characters a line shows: its text up to its end or an inline command,
// each name reference replaced by the name.
// A span of markup is one character here, its markup whole, and a '{'
// shown as it is reads "{{", as the rows keep them.
std::vector<std::string> ShownCharacters(int line) {
  std::string text;
  std::vector<std::string> chars;
  auto flush = [&]() {
    for (std::string& c : SplitCharacters(text)) chars.push_back(std::move(c));
    text.clear();
  };
  for (int c = 0; c < kLineBytes;) {
    const unsigned char b = ScriptByte(line, c);
    if (b == 0 || b == '#') break;
    if (b == '%') {
      const unsigned char d = ScriptByte(line, c + 1);
      if (d == 0) break;
      c += 2;
      if (d >= '0' && d <= '9')
        text += std::string(NameOf(d - '0'), strnlen(NameOf(d - '0'), kWholeNameBytes));
      continue;
    }
    if (b == '{') {
      flush();
      const std::string span = SpanAt(line, c);
      if (span.empty()) {
        chars.push_back("{{");
        c += 1;
      } else {
        chars.push_back(span);
        c += MarkupSpanBytes(script.lines[line], c, kLineBytes, !Utf8Story());
      }
      continue;
    }
    const int n = CharBytes(&script.lines[line][c]);
    text.append(&script.lines[line][c], static_cast<size_t>(n));
    c += n;
  }
  flush();
  return chars;
}

// Where the line's rows begin, measured as the rows are drawn.
std::vector<int> LineBreaks(const std::vector<std::string>& chars) {
  const int size = GetFontSize();
  SetFontSize(StoryFontSize());
  std::vector<int> breaks = WrapRows(
      chars, RowRoom(), [](const std::string& t) { return MarkedTextWidth(t.c_str()); },
      kMaxWrapBreaks + 1);
  SetFontSize(size);
  return breaks;
}

void PlanWrap(int line) {
  const std::vector<int> breaks = LineBreaks(ShownCharacters(line));
  page.wrapLine = line;
  page.typedChars = 0;
  page.nextBreak = 0;
  page.wrapBreakCount = static_cast<int>(breaks.size());
  for (int i = 0; i < page.wrapBreakCount; ++i) page.wrapBreaks[i] = breaks[static_cast<size_t>(i)];
  if (HasCurrentRow()) page.rowFrom[page.currentRow] = 0;
}

// Before the next character shown: a new row where the line wraps. False
// when the page has no row left: it then waits for a click, and the text
// goes on at the top of an empty page.
bool WrapBeforeCharacter() {
  if (page.wrapLine != interp.line || page.nextBreak >= page.wrapBreakCount ||
      page.wrapBreaks[page.nextBreak] != page.typedChars)
    return true;
  if (page.currentRow + 1 < page.pageSize && page.currentRow + 1 < kPageRows) {
    page.currentRow += 1;
    page.rowColumn = 0;
    page.nextBreak += 1;
    page.rowFrom[page.currentRow] = page.typedChars;
    MarkRowSource();
    return true;
  }
  page.pageBreakPending = 1;
  interp.waitFlags[WaitFlagPage] = 1;
  return false;
}

// One character of the name being shown.
void CopyNameCharacter() {
  const char* name = ReferencedName();
  if (name == nullptr || page.nameRefIndex >= kWholeNameBytes - 1 || name[page.nameRefIndex] == 0) {
    EndNameReference();
    return;
  }
  if (!WrapBeforeCharacter()) return;
  const int n = CharBytes(name + page.nameRefIndex);
  PutRowBytes(reinterpret_cast<const unsigned char*>(name + page.nameRefIndex), n);
  page.nameRefIndex += n;
  page.typedChars += 1;
  if (page.nameRefIndex >= kWholeNameBytes - 1 || name[page.nameRefIndex] == 0) EndNameReference();
}

void CopyCharacterUtf8() {
  if (page.nameRefSlot != 0) {
    CopyNameCharacter();
    return;
  }
  if (interp.column == 0) PlanWrap(interp.line);
  const unsigned char b = ScriptByte(interp.line, interp.column);
  if (b == '%') {
    const unsigned char d = ScriptByte(interp.line, interp.column + 1);
    if (d == 0) {
      interp.column += 1;
      return;
    }
    interp.column += 2;
    if (d < '0' || d > '9') return;
    page.nameRefSlot = d;
    page.nameRefIndex = 0;
    CopyNameCharacter();
    return;
  }
  if (b == 0 || !WrapBeforeCharacter()) return;
  if (b == '{') {
    StartSpan();
    page.typedChars += 1;
    return;
  }
  const char* at = &script.lines[interp.line][interp.column];
  const int n = CharBytes(at);
  PutRowBytes(reinterpret_cast<const unsigned char*>(at), n);
  interp.column += n;
  page.typedChars += 1;
}

// After the click that ended a full page: the text goes on at its top.
void ContinueOnNewPage() {
  page.pageBreakPending = 0;
  ClearPage();
  page.currentRow = 0;
  page.rowColumn = 0;
  page.nextBreak += 1;
  page.rowFrom[0] = page.typedChars;
}

// Copies one character at the script cursor into the current row (or the
// next bytes of a name reference in progress).
void CopyCharacter() {
  if (page.spanHidden > 0) {
    RevealSpanCharacter();
    return;
  }
  if (Utf8Story()) {
    CopyCharacterUtf8();
    return;
  }
  if (page.nameRefSlot != 0) {
    CopyNameBytes();
    return;
  }
  const unsigned char b = ScriptByte(interp.line, interp.column);
  if (b == '{') {
    StartSpan();
  } else if (IsLeadByte(b)) {
    const unsigned char pair[2] = {b, ScriptByte(interp.line, interp.column + 1)};
    // A lead byte cut off by the line's end is copied alone.
    const int n = pair[1] == 0 ? 1 : 2;
    PutRowBytes(pair, n);
    interp.column += n;
  } else if (b == '%') {
    const unsigned char d = ScriptByte(interp.line, interp.column + 1);
    if (d == 0) {
      interp.column += 1;
      return;
    }
    interp.column += 2;
    // Only a slot digit makes a reference; anything else shows nothing.
    if (d < '0' || d > '9') return;
    page.nameRefSlot = d;
    page.nameRefIndex = 0;
    CopyNameBytes();
  } else {
    PutRowBytes(&b, 1);
    interp.column += 1;
  }
}

// The line being shown is also marked as read.
void MarkRowSource() {
  if (HasCurrentRow()) page.rowSource[page.currentRow] = interp.line;
  MarkLineRead(interp.line);
}

// Whether row r has ruby, or will have it once typed: the row being typed
// makes its room as it starts, so that nothing moves when the ruby appears.
bool RowShowsRuby(int r) {
  const bool shiftJis = !Utf8Story();
  if (HoldsRuby(page.rows[r], kRowBytes, shiftJis)) return true;
  if (r != page.currentRow || page.rowSource[r] != interp.line || interp.line < 0 ||
      interp.line >= kScriptLines)
    return false;
  const char* line = script.lines[interp.line];
  if (!HoldsMarkup(line, kLineBytes, shiftJis)) return false;
  if (shiftJis) {
    for (int c = 0; c < kLineBytes && line[c] != 0 && line[c] != '#';) {
      if (line[c] == '{' && SpanHoldsRuby(SpanAt(interp.line, c))) return true;
      c += IsLeadByte(static_cast<unsigned char>(line[c])) && c + 1 < kLineBytes && line[c + 1] != 0
               ? 2
               : 1;
    }
    return false;
  }
  // A wrapped row shows its line's characters up to the next break.
  const std::vector<std::string> chars = ShownCharacters(interp.line);
  int to = static_cast<int>(chars.size());
  if (page.wrapLine == interp.line && page.nextBreak < page.wrapBreakCount &&
      page.nextBreak < kMaxWrapBreaks)
    to = page.wrapBreaks[page.nextBreak];
  for (int i = page.rowFrom[r]; i >= 0 && i < to && i < static_cast<int>(chars.size()); ++i)
    if (SpanHoldsRuby(chars[static_cast<size_t>(i)])) return true;
  return false;
}

}  // namespace

void SetupTextWindow() {
  WindowRecord& window = page.windows[0];
  window.visible = 0;
  window.x = 40;
  window.y = 420;
  window.image = LoadImage("resource/img/system/textwindow0.png");
  page.endCursorImage = LoadImage("resource/img/system/end_cursor.png");
  page.namePlateImage = LoadImage("resource/img/system/nameplate.png");
  page.nameFieldImage = LoadImage("resource/img/system/namefield.png");
}

void DrawTextLayer() {
  const unsigned white = MakeColor(255, 255, 255);
  if (page.noticeFrames > 0) {
    page.noticeFrames -= 1;
    SetFontSize(16);
    DrawText(kNoticeX, kNoticeY, page.notice, white, MakeColor(0, 0, 0));
  }
  if (page.currentRow != -1 && interp.waitFlags[WaitFlagHidden] == 0) {
    const unsigned nameColour = prefs.highContrast ? kContrastName : white;
    if (SpeakerNamed()) {
      SetFontSize(StoryFontSize() - 2);  // 16, 20 or 24: a little smaller than the rows
      DrawText(88, 434, page.speakerName, nameColour);
    }
    // Rows written for the normal size (a Shift-JIS story's, or a page
    // typed before the size changed) are drawn as large as they fit.
    const char* rows[kPageRows];
    for (int r = 0; r < kPageRows; ++r) rows[r] = page.rows[r];
    const int size = FittingFontSize(rows, kPageRows, RowRoom());
    SetFontSize(size);
    // A row with ruby stands lower by the ruby's room, and the rows below it
    // with it, as far as the page's last row still ends inside the window:
    // past that, a reading takes the rows' leading alone.
    int spare = WindowBottom() - (page.originY + StoryRowHeight(size) * (page.pageSize - 1) + size);
    int y = page.originY;
    for (int r = 0; r < kPageRows; ++r) {
      if (spare > 0 && RowShowsRuby(r)) {
        const int room = RubyRoom(size) < spare ? RubyRoom(size) : spare;
        y += room;
        spare -= room;
      }
      DrawMarkedText(page.originX, y, page.rows[r], white,
                     r == page.currentRow ? page.spanHidden : 0);
      y += StoryRowHeight(size);
    }
    if (page.endCursorVisible != 0) DrawImage(kEndCursorX, kEndCursorY, page.endCursorImage, 1);
  }
  if (gauges.gaugesVisible != 0) {
    int g1 = gauges.gauge1 < 0 ? 0 : (gauges.gauge1 > 4 ? 4 : gauges.gauge1);
    int g2 = gauges.gauge2 < 0 ? 0 : (gauges.gauge2 > 3 ? 3 : gauges.gauge2);
    // Gauge 1 shows its remaining quarters from the bottom, gauge 2 its thirds.
    DrawImage(32, 16, media.gaugeImages[0], 1);
    if (g1 < 4)
      DrawImageRect(50, 45 + 12 * g1, 0, 12 * g1, 28, 12 * (4 - g1), media.gaugeImages[1], 1, 0);
    DrawImage(112, 16, media.gaugeImages[2], 1);
    if (g2 > 0)
      DrawImageRect(136, 104 - 24 * g2, 0, 24 * (3 - g2), 16, 24 * g2, media.gaugeImages[3], 1, 0);
  }
}

bool SpeakerNamed() {
  return page.nameBoxShown != 0 && page.speakerName[0] != 0;
}

// The name plate belongs to the text window: it is drawn with it (and so
// under the choice window), only while the window shows and a speaker is
// named; narration shows the window alone.
// At high contrast the text window and the name plate are opaque dark boxes
// with a bright outline, in place of their pictures, whatever the opacity.
void DrawWindowRecords() {
  // The text window's picture at the player's opacity; the name plate and
  // the text stay opaque.
  const int opacity = prefs.windowOpacity >= 100 ? 255 : prefs.windowOpacity * 255 / 100;
  for (int i = 0; i < 3; ++i) {
    const WindowRecord& window = page.windows[i];
    if (window.visible == 0) continue;
    int w = 0, h = 0;
    if (i == 0 && prefs.highContrast && GetImageSize(window.image, &w, &h) == 0) {
      DrawContrastBox(window.x + 2, window.y + 12, window.x + w - 2, window.y + h - 2);
      continue;
    }
    const bool faded = i == 0 && opacity < 255;
    if (faded) SetBlend(1, opacity);
    DrawImage(window.x, window.y, window.image, 1);
    if (faded) SetBlend(0, 0);
  }
  if (page.windows[0].visible == 0 || page.currentRow == -1 || !SpeakerNamed()) return;
  if (prefs.highContrast)
    DrawContrastBox(kNamePlateX, kNamePlateY, kNamePlateX + 204, kNamePlateY + 40);
  else
    DrawImage(kNamePlateX, kNamePlateY, page.namePlateImage, 1);
}

void DrawContrastBox(int x1, int y1, int x2, int y2) {
  FillBox(x1, y1, x2, y2, kContrastEdge);
  FillBox(x1 + 3, y1 + 3, x2 - 3, y2 - 3, kContrastFill);
}

void TypeStep() {
  if (page.pageBreakPending != 0) ContinueOnNewPage();
  if (page.newlinePending != 0) {
    NewRow();
    page.newlinePending = 0;
  }
  MarkRowSource();
  if (interp.finishPage != 0) {
    FastFill();
  } else {
    CopyCharacter();
  }
  interp.tick = 0;
}

void FastFill() {
  // Each pass copies a character or moves to a line; the page holds three
  // rows, so the fill ends within a few lines. The bound only guards.
  for (int guard = 0; guard < kScriptLines * kLineBytes; ++guard) {
    if (page.nameRefSlot == 0 && ScriptByte(interp.line, interp.column) == '#') break;
    if (page.nameRefSlot != 0 || ScriptByte(interp.line, interp.column) != 0) {
      MarkRowSource();
      CopyCharacter();
      for (int k = 0; k < kWholeNameBytes && page.nameRefSlot != 0 && page.pageBreakPending == 0;
           ++k)
        CopyCharacter();
      if (page.pageBreakPending != 0) break;  // the page is full: a click first
    }
    if (ScriptByte(interp.line, interp.column) != 0) continue;
    // End of the line: go on with the next one, unless it is a command, the
    // page is full (then wait for a click at the end of this line) or the
    // store ends.
    if (interp.line < 0 || interp.line + 1 >= kScriptLines) break;
    const int finishedLine = interp.line;
    const int finishedColumn = interp.column;
    interp.line += 1;
    page.rowColumn = 0;
    interp.column = 0;
    if (ScriptByte(interp.line, 0) == '#') break;
    if (page.currentRow >= page.pageSize - 1) {
      interp.waitFlags[WaitFlagPage] = 1;
      interp.line = finishedLine;
      interp.column = finishedColumn;
      break;
    }
    NewRow();
  }
  interp.finishPage = 0;
}

void NewRow() {
  page.currentRow += 1;
  if (page.currentRow >= page.pageSize || page.currentRow >= kPageRows) {
    ClearPage();
    page.currentRow = 0;
  }
}

void ClearPage() {
  RecordClearedPage();
  memset(page.rows, 0, sizeof page.rows);
  for (int& source : page.rowSource) source = -1;
}

void EmptyPage() {
  ClearPage();
  page.spanHidden = 0;
  page.currentRow = 0;
  page.rowColumn = 0;
  page.newlinePending = 0;
}

void AdvanceEndCursorBlink() {
  page.blinkCounter += 1;
  if (page.blinkCounter < kBlinkShown) {
    page.endCursorVisible = 1;
  } else if (page.blinkCounter < kBlinkPeriod) {
    page.endCursorVisible = 0;
  } else {
    page.blinkCounter = 0;
    page.endCursorVisible = 0;
  }
}

void SetSpeakerName(const char* field) {
  char* out = page.speakerName;
  const int outBytes = static_cast<int>(sizeof page.speakerName);
  memset(out, 0, outBytes);
  page.nameBoxShown = 1;
  if (field == nullptr) return;
  if (Utf8Story()) {
    // The name with its references put in, cut to 19 bytes between characters.
    std::string name;
    for (int i = 0; i < kFieldBytes && field[i] != 0;) {
      const unsigned char next = i + 1 < kFieldBytes ? static_cast<unsigned char>(field[i + 1]) : 0;
      if (field[i] == '%' && next >= '0' && next <= '9') {
        const char* slot = NameOf(next - '0');
        if (slot[0] == 0) break;
        name.append(slot, strnlen(slot, kWholeNameBytes));
        i += 2;
        continue;
      }
      name += field[i];
      ++i;
    }
    int o = 0;
    for (size_t i = 0; i < name.size();) {
      const int n = CharBytes(name.c_str() + i);
      if (o + n > outBytes - 1) break;
      memcpy(out + o, name.data() + i, static_cast<size_t>(n));
      o += n;
      i += static_cast<size_t>(n);
    }
    return;
  }
  int o = 0;
  // The shown name is cut to 19 bytes, never in the middle of a character.
  auto put = [&](unsigned char c, unsigned char next) {
    if (o >= outBytes - 1) return false;
    if (IsLeadByte(c) && next != 0 && o + 1 >= outBytes - 1) return false;
    out[o++] = static_cast<char>(c);
    return true;
  };
  for (int i = 0; i < kFieldBytes && field[i] != 0; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    const unsigned char next = i + 1 < kFieldBytes ? static_cast<unsigned char>(field[i + 1]) : 0;
    if (c == '%' && next >= '0' && next <= '9') {
      const char* name = names.slots[next - '0'];
      // An empty slot ends the shown name here.
      if (name[0] == 0) return;
      for (int k = 0; k < kNameBytes && name[k] != 0; ++k) {
        const unsigned char after =
            k + 1 < kNameBytes ? static_cast<unsigned char>(name[k + 1]) : 0;
        if (!put(static_cast<unsigned char>(name[k]), after)) return;
      }
      ++i;
      continue;
    }
    if (!put(c, next)) return;
  }
}

void TypeSystemMessage(int& position, int& messageIndex, int& active) {
  systemMessage.tick += 1;
  if (systemMessage.tick < 3) return;
  const int bufferBytes = static_cast<int>(sizeof systemMessage.messageBuffer);
  if (messageIndex < 0 || messageIndex >= kSystemMessageCount || position < 0 ||
      position >= bufferBytes - 1) {
    active = 0;
    systemMessage.tick = 0;
    return;
  }
  const char* message = SystemMessage(messageIndex);
  if (position == 0) SayAloudNow(message);  // said whole as it starts to type
  const unsigned char c = static_cast<unsigned char>(message[position]);
  if (c == 0) {
    active = 0;
  } else {
    const int n = CharBytes(message + position);
    for (int k = 0; k < n && position < bufferBytes - 1; ++k) {
      systemMessage.messageBuffer[position] = message[position];
      position += 1;
    }
    if (message[position] == 0) active = 0;
  }
  systemMessage.tick = 0;
  if (position >= bufferBytes) {
    active = 0;
    systemMessage.tick = 0;
  }
}

void ShowNotice(const char* text, int frames) {
  memset(page.notice, 0, sizeof page.notice);
  // Whole characters only, as many as the note holds.
  for (int at = 0; text != nullptr && text[at] != 0;) {
    const int n = CharBytes(text + at);
    if (n <= 0 || at + n > static_cast<int>(sizeof page.notice) - 1) break;
    memcpy(page.notice + at, text + at, static_cast<size_t>(n));
    at += n;
  }
  page.noticeFrames = frames < 0 ? 0 : frames;
  if (page.notice[0] != 0) SayAloud(page.notice);
}

void ClearMessageBuffer() {
  memset(systemMessage.messageBuffer, 0, sizeof systemMessage.messageBuffer);
}

namespace {

// A UTF-8 story's row shows a piece of its line: the row that begins at the
// row's first character (rowFrom), or, when that is not known (a loaded
// save), the piece after the one the row above shows from the same line.
void RebuildWrappedRow(int row, int source) {
  const std::vector<std::string> chars = ShownCharacters(source);
  const std::vector<int> breaks = LineBreaks(chars);
  int from = page.rowFrom[row];
  if (from == 0 && row > 0 && page.rowSource[row - 1] == source) {
    const int above = page.rowFrom[row - 1];
    for (int b : breaks) {
      if (b > above) {
        from = b;
        break;
      }
    }
    page.rowFrom[row] = from;
  }
  int to = static_cast<int>(chars.size());
  for (int b : breaks) {
    if (b > from) {
      to = b;
      break;
    }
  }
  std::string text;
  for (int i = from; i < to && i < static_cast<int>(chars.size()); ++i) {
    if (static_cast<int>(text.size() + chars[static_cast<size_t>(i)].size()) > kRowBytes - 1) break;
    text += chars[static_cast<size_t>(i)];
  }
  memcpy(page.rows[row], text.data(), text.size());
}

}  // namespace

void RebuildRowFromSource(int row) {
  if (row < 0 || row >= kPageRows) return;
  memset(page.rows[row], 0, kRowBytes);
  const int source = page.rowSource[row];
  if (source < 0 || source >= kScriptLines) return;
  if (Utf8Story()) {
    RebuildWrappedRow(row, source);
    return;
  }
  // The row is typed again by the typewriter's own step, so it reads exactly
  // as it was shown: the line's text up to its end or an inline command, with
  // name references as the typewriter copies them. The cursors it moves are
  // put back afterwards.
  const TextPage saved = page;
  const int savedLine = interp.line;
  const int savedColumn = interp.column;
  page.currentRow = row;
  page.rowColumn = 0;
  page.spanHidden = 0;
  EndNameReference();
  interp.line = source;
  interp.column = 0;
  for (int guard = 0; guard < kLineBytes + kWholeNameBytes * kLineBytes; ++guard) {
    if (page.nameRefSlot == 0) {
      const unsigned char b = ScriptByte(source, interp.column);
      if (b == 0 || b == '#') break;
    }
    CopyCharacter();
  }
  char typed[kRowBytes];
  memcpy(typed, page.rows[row], kRowBytes);
  page = saved;
  memcpy(page.rows[row], typed, kRowBytes);
  interp.line = savedLine;
  interp.column = savedColumn;
}
