// The story scene's five layers and the order they run in (the scene itself
// is scenario/story_scene).
#pragma once

enum StageLayer {
  LayerBackground = 0,
  LayerEffect = 1,
  LayerCharacter = 2,
  LayerChoice = 3,
  LayerText = 4
};

struct StageLayers {
  int layerOrder[5] = {0, 1, 2, 4, 5};
  int effectLayerKind = 0;
};
extern StageLayers layers;

void ResetLayerOrder();
