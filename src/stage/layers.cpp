// The story scene's layer order: which draw position each layer runs at.
#include "stage/layers.h"

StageLayers layers;

void ResetLayerOrder() {
  layers.layerOrder[LayerBackground] = 0;
  layers.layerOrder[LayerEffect] = 1;
  layers.layerOrder[LayerCharacter] = 2;
  layers.layerOrder[LayerChoice] = 4;
  layers.layerOrder[LayerText] = 5;
}
