#include "stage/layers.h"

StageLayers layers;

void ResetLayerOrder() {}
void StageFrame() {}
