#include "scenario/story_place.h"

#include "core/story_state.h"
#include "scenario/script_store.h"
#include "scenario/text_window.h"

PlacedStory PutStoryAt(const StoryPlace& place) {
  PlacedStory placed;
  if (place.scriptName != nullptr) {
    if (CountScriptLines(place.scriptName) < 0) return placed;
    LoadScript(place.scriptName);
  }
  placed.placed = true;

  int line = place.line < 0 ? 0 : (place.line > kScriptLines ? kScriptLines : place.line);
  if (place.withinScript) {
    const int last = ScriptEnd() > 0 ? ScriptEnd() - 1 : 0;
    if (line > last) line = last;
  }
  placed.line = line;
  interp.line = line;
  interp.column = 0;
  interp.tick = 0;
  interp.timedWait = 0;
  interp.finishPage = 0;
  interp.hiddenAnswers = 0;
  interp.waitFlags[WaitFlagPage] = 0;
  interp.waitFlags[WaitFlagHold] = 0;

  EmptyPage();
  page.endCursorVisible = 0;
  page.blinkCounter = 0;
  if (place.page != PlacePage::FromSources || place.rowSources == nullptr) return placed;
  // Rows come from the script's own lines only: past its end the store may
  // hold an earlier script's.
  for (int row = 0; row < kPageRows; ++row) {
    const int source = place.rowSources[row];
    page.rowSource[row] = source >= 0 && source < ScriptEnd() ? source : -1;
    if (page.rowSource[row] == -1) continue;
    RebuildRowFromSource(row);
    placed.lastRow = row;
  }
  // Text goes on below the rebuilt rows, in a new row, rather than over them.
  if (placed.lastRow >= 0 && placed.lastRow < page.pageSize) {
    page.currentRow = placed.lastRow;
    page.newlinePending = 1;
  }
  return placed;
}
