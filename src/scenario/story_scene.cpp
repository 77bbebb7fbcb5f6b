// The story scene's frame: the five layers (background, effect, characters,
// choice and text) run by their draw positions in the layer order.
#include "scenario/story_scene.h"

#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/look_ahead.h"
#include "scenario/story_voice.h"
#include "scenario/text_window.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"
#include "stage/layers.h"

namespace {

// Only these positions are ever run; a layer placed elsewhere is frozen.
constexpr int kFirstPosition = 0;
constexpr int kLastPosition = 6;
constexpr int kLayerCount = 5;

void RunLayer(int layer) {
  switch (layer) {
    case LayerBackground:
      UpdateBackgrounds();
      DrawBackgrounds();
      break;
    case LayerEffect:
      if (layers.effectLayerKind != 0) {
        UpdateEffects();
        DrawEffects();
      }
      break;
    case LayerCharacter:
      UpdateCharacters();
      DrawCharacters();
      break;
    case LayerChoice:
      ChoiceInput();
      DrawWindowRecords();
      DrawChoice();
      break;
    case LayerText:
      StepScript();
      break;
    default:
      break;
  }
}

}  // namespace

void StoryFrame() {
  for (int position = kFirstPosition; position <= kLastPosition; position++)
    for (int layer = 0; layer < kLayerCount; layer++)
      if (layers.layerOrder[layer] == position) RunLayer(layer);
  VoiceStoryChanges();
  NamePicturesAhead();
  NameFilesAhead();
}
