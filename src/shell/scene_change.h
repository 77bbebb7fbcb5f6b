// Scene changes that the running scene asks for (core/scene.h's
// SceneRequest) and the shell, which opens and closes scenes, carries out.
#pragma once

// Carries out the pending request, if any, and clears it. The frame loop
// calls it right after the scene's step.
void CarryOutSceneRequest();
