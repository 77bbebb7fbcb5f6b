// The text window: the page of rows and the typewriter that fills them from
// the script, name references, the fast fill at a click, the blinking end
// cursor, the speaker name box, the window records, the two story gauges,
// and the small typewriter of the fixed system messages.
//
// Invariants: a row's last byte (index 99) is never written, so every row
// stays terminated; nothing is stored while there is no current row (-1);
// a name slot is read only within its 10 bytes.
#include "scenario/text_window.h"

#include <string.h>

#include "core/story_state.h"
#include "core/system_media.h"
#include "platform/platform.h"
#include "scenario/backlog.h"
#include "scenario/name_entry.h"
#include "scenario/read_lines.h"
#include "scenario/script_store.h"

TextPage page;
SystemMessageState systemMessage;

// Shift-JIS texts of the system messages typed by name entry and the
// save/load screen.
const char* const SystemMessages[10] = {
    // 空白か半角文字が入っています。
    "\x8b\xf3\x94\x92\x82\xa9\x94\xbc\x8a\x70\x95\xb6\x8e\x9a\x82\xaa\x93\xfc\x82\xc1\x82\xc4\x82"
    "\xa2"
    "\x82\xdc\x82\xb7\x81\x42",
    // 未入力です。
    "\x96\xa2\x93\xfc\x97\xcd\x82\xc5\x82\xb7\x81\x42",
    // 既にデータがあります。上書きしますか？
    "\x8a\xf9\x82\xc9\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42\x8f"
    "\xe3"
    "\x8f\x91\x82\xab\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48",
    // このデータを読み込みますか？
    "\x82\xb1\x82\xcc\x83\x66\x81\x5b\x83\x5e\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xdc\x82"
    "\xb7"
    "\x82\xa9\x81\x48",
    // 読み込めるデータがありません。
    "\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xe9\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82"
    "\xdc"
    "\x82\xb9\x82\xf1\x81\x42",
    // セーブできませんでした。前のデータはそのままです。
    "\x83\x5a\x81\x5b\x83\x75\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"
    "\x81\x42\x91\x4f\x82\xcc\x83\x66\x81\x5b\x83\x5e\x82\xcd\x82\xbb\x82\xcc\x82\xdc\x82\xdc"
    "\x82\xc5\x82\xb7\x81\x42",
    // このデータは読み込めません。
    ("\x82\xb1\x82\xcc\x83\x66\x81\x5b\x83\x5e\x82\xcd\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc"
     "\x82\xb9\x82\xf1\x81\x42"),
    // セーブしました。サムネイルは保存できませんでした。
    "\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\x83\x54\x83\x80\x83\x6c"
    "\x83\x43\x83\x8b\x82\xcd\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81\x42",
    "",
    "",
};

namespace {

constexpr int kRowBytes = static_cast<int>(sizeof(TextPage::rows[0]));
constexpr int kNameBytes = static_cast<int>(sizeof(NameSlots::slots[0]));
constexpr int kNameReferenceBytes = 8;  // a reference shows at most 8 name bytes
constexpr int kRowHeight = 28;
constexpr int kEndCursorX = 695, kEndCursorY = 551;
constexpr int kNamePlateX = 68, kNamePlateY = 421;  // under the name drawn at (88, 434)
constexpr int kBlinkShown = 50, kBlinkPeriod = 90;
constexpr int kNoticeX = 200, kNoticeY = 8;  // clear of the gauges at the top left

bool HasCurrentRow() {
  return page.currentRow >= 0 && page.currentRow < kPageRows;
}

// Writes n bytes at the row column of the current row and moves the column
// on. Bytes that would reach the row's terminator are dropped whole.
void PutRowBytes(const unsigned char* bytes, int n) {
  if (page.rowColumn < 0) page.rowColumn = 0;
  if (page.rowColumn + n > kRowBytes - 1) return;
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
  return names.slots[slot];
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

// Copies one character at the script cursor into the current row (or the
// next bytes of a name reference in progress).
void CopyCharacter() {
  if (page.nameRefSlot != 0) {
    CopyNameBytes();
    return;
  }
  const unsigned char b = ScriptByte(interp.line, interp.column);
  if (IsLeadByte(b)) {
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
    if (SpeakerNamed()) {
      SetFontSize(16);
      DrawText(88, 434, page.speakerName, white);
    }
    SetFontSize(18);
    for (int r = 0; r < kPageRows; ++r)
      DrawText(page.originX, page.originY + kRowHeight * r, page.rows[r], white);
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
void DrawWindowRecords() {
  for (const WindowRecord& window : page.windows)
    if (window.visible != 0) DrawImage(window.x, window.y, window.image, 1);
  if (page.windows[0].visible != 0 && page.currentRow != -1 && SpeakerNamed())
    DrawImage(kNamePlateX, kNamePlateY, page.namePlateImage, 1);
}

void TypeStep() {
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
      for (int k = 0; k < kNameBytes && page.nameRefSlot != 0; ++k) CopyNameBytes();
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
  if (messageIndex < 0 || messageIndex >= 10 || position < 0 || position >= bufferBytes - 1) {
    active = 0;
    systemMessage.tick = 0;
    return;
  }
  const char* message = SystemMessages[messageIndex];
  const unsigned char c = static_cast<unsigned char>(message[position]);
  if (c == 0) {
    active = 0;
  } else {
    systemMessage.messageBuffer[position] = static_cast<char>(c);
    position += 1;
    if (IsLeadByte(c) && message[position] != 0 && position < bufferBytes - 1) {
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
  if (text != nullptr) strncpy(page.notice, text, sizeof page.notice - 1);
  page.noticeFrames = frames < 0 ? 0 : frames;
}

void ClearMessageBuffer() {
  memset(systemMessage.messageBuffer, 0, sizeof systemMessage.messageBuffer);
}

void RebuildRowFromSource(int row) {
  if (row < 0 || row >= kPageRows) return;
  memset(page.rows[row], 0, kRowBytes);
  const int source = page.rowSource[row];
  if (source < 0 || source >= kScriptLines) return;
  // The row is typed again by the typewriter's own step, so it reads exactly
  // as it was shown: the line's text up to its end or an inline command, with
  // name references as the typewriter copies them. The cursors it moves are
  // put back afterwards.
  const TextPage saved = page;
  const int savedLine = interp.line;
  const int savedColumn = interp.column;
  page.currentRow = row;
  page.rowColumn = 0;
  EndNameReference();
  interp.line = source;
  interp.column = 0;
  for (int guard = 0; guard < kLineBytes + kNameBytes * kLineBytes; ++guard) {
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
