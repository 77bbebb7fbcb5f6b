// The story scene's frame: the five layers run by their draw positions.
#include "stage/layers.h"

#include "scenario/choice.h"
#include "scenario/interpreter.h"
#include "scenario/text_window.h"
#include "stage/background.h"
#include "stage/characters.h"
#include "stage/effects.h"

StageLayers layers;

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

void ResetLayerOrder() {
  layers.layerOrder[LayerBackground] = 0;
  layers.layerOrder[LayerEffect] = 1;
  layers.layerOrder[LayerCharacter] = 2;
  layers.layerOrder[LayerChoice] = 4;
  layers.layerOrder[LayerText] = 5;
}

void StageFrame() {
  for (int position = kFirstPosition; position <= kLastPosition; position++)
    for (int layer = 0; layer < kLayerCount; layer++)
      if (layers.layerOrder[layer] == position) RunLayer(layer);
}
