// Putting the story at a place: a script, a line in it, and the page shown
// there. A new game, a loaded save and a script reloaded in dev mode all put
// the story somewhere through PutStoryAt, so the script is loaded, the line
// bounded and the interpreter's cursor set the same way by each. (A return
// to an earlier page puts back the whole play as it was: play_records.h.)
#pragma once

// What the page holds at the place.
enum class PlacePage {
  Empty,        // a new page: a start, or a script reloaded under the reader
  FromSources,  // rows rebuilt from the script lines they were typed from: a load
};

struct StoryPlace {
  const char* scriptName = nullptr;  // the script to load; nullptr keeps the loaded one
  int line = 0;
  // A line past the script's last one is put on its last line. Without it,
  // only the line store's own bounds apply: a save made at a script's final
  // click wait stands just past its last line, and ends the script from there.
  bool withinScript = false;
  PlacePage page = PlacePage::Empty;
  const int* rowSources = nullptr;  // kPageRows lines (-1: an empty row), for FromSources
};

struct PlacedStory {
  bool placed = false;  // false: the script cannot be loaded, and nothing was changed
  int line = 0;         // the line the story stands on
  int lastRow = -1;     // the last row rebuilt from its line; -1 for none
};

// The script loaded, the interpreter at the line with a fresh cursor (no
// column, tick, timed wait, page wait or hold, nothing pending to finish,
// no answers hidden) and the page filled as asked. The rest of the play's
// records are the caller's: a new game resets them, a load sets them from
// the save, a reload keeps them.
PlacedStory PutStoryAt(const StoryPlace& place);
