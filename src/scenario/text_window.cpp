// The text window and its typewriter.
#include "scenario/text_window.h"

TextPage page;
StoryGauges gauges;
SystemMessageState systemMessage;
const char* const SystemMessages[10] = {"", "", "", "", "", "", "", "", "", ""};

void SetupTextWindow() {}
void DrawTextLayer() {}
void DrawWindowRecords() {}
void TypeStep() {}
void FastFill() {}
void NewRow() {}
void ClearPage() {}
void AdvanceEndCursorBlink() {}
void SetSpeakerName(const char*) {}
void TypeSystemMessage(int&, int&, int& active) {
  active = 0;
}
void ClearMessageBuffer() {}
void RebuildRowFromSource(int) {}
