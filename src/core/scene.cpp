#include "core/scene.h"

ShellState shell;

void SwitchScene(int scene) {
  shell.currentScene = scene;
}

void RequestScene(int request) {
  shell.sceneRequest = request;
}

void StartFade(int state, int frames) {
  shell.fadeFrames = frames;
  shell.fadeState = state;
}
