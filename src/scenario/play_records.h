// The records of one play-through, apart from those that live for the whole
// run. They are what the story, its page and its stage are at a moment:
// where the interpreter stands, the page's rows, the names typed, the
// gauges, the variables (lasting flags are not among them: they outlive a
// play), the table's purses and the stage's pictures and effects.
//
// This is the one list of them: the game's reset starts them afresh, a
// rollback point copies them and a rollback puts them back, each by walking
// ForEachPlayRecord. A save keeps their fields in its record's fixed layout
// (and the variables beside it), and a load puts the story back at the
// saved place (story_place.h).
//
// Everything else is kept for the run: the preferences and lines read, the
// caches of pictures and sounds, the screens and the menu, the input, the
// backlog (a play's pages, emptied by a new game and a load but never
// rolled back) and the table's own working state.
#pragma once

#include "core/story_state.h"
#include "core/story_variables.h"
#include "scenario/name_entry.h"
#include "scenario/text_window.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/layers.h"

struct PlayRecords {
  Interpreter interp;
  TextPage page;
  NameSlots names;
  StoryGauges gauges;
  VariableTable variables;
  Purses purses;
  StageLayers layers;
  Backgrounds backgrounds;
  Characters characters;
  Effects effects;
};

// Calls visit(kept, live) for each record: the copy in `records` (a
// PlayRecords, const or not) and the game's own record of the same type.
template <class Records, class Visit>
void ForEachPlayRecord(Records& records, Visit&& visit) {
  visit(records.interp, interp);
  visit(records.page, page);
  visit(records.names, names);
  visit(records.gauges, gauges);
  visit(records.variables, variables);
  visit(records.purses, purses);
  visit(records.layers, layers);
  visit(records.backgrounds, backgrounds);
  visit(records.characters, characters);
  visit(records.effects, effects);
}

// The game's records copied into `out`, or set from `from`. Picture handles
// are copied as they are: the caller holds or releases them.
void CopyPlayRecords(PlayRecords& out);
void PutBackPlayRecords(const PlayRecords& from);

// Each record back to its start value. Handles are forgotten, not released:
// for the game's one reset, which runs with the platform's own.
void ResetPlayRecords();
