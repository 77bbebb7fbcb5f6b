/*
 * Holds the shell record and the setters that change its scene, request and fade fields. StartFade
 * writes the length before the state. Autosave does nothing until a writer is set.
 */
#include "core/scene.h"

ShellState shell;

void SwitchScene(int scene) {
  shell.currentScene = scene;
}

namespace {
void (*autosaveWriter)() = nullptr;
}  // namespace

void SetAutosaveWriter(void (*writer)()) {
  autosaveWriter = writer;
}

void RequestAutosave() {
  if (autosaveWriter != nullptr) autosaveWriter();
}

void RequestScene(int request) {
  shell.sceneRequest = request;
}

void StartFade(int state, int frames) {
  shell.fadeFrames = frames;
  shell.fadeState = state;
}
