/*
 * Fills the shared media record with handles from the platform's LoadImage and LoadSound; the menu
 * set with the black picture and the four gauge pictures come from two separate calls, and each
 * call overwrites only the handles it sets. Nothing here checks a handle or releases one.
 */
#include "core/system_media.h"

#include "platform/platform.h"

SystemMedia media;

namespace {

// Listed in the order of media.gaugeImages, so entry i of this table fills slot i there.
const char* const kGaugePaths[4] = {
    "resource/img/system/gauge1_1.png",
    "resource/img/system/gauge1_2.png",
    "resource/img/system/gauge2_1.png",
    "resource/img/system/gauge2_2.png",
};

}  // namespace

void LoadSystemMedia() {
  media.baseImage = LoadImage("resource/img/system/system_base.png");
  media.headingImage = LoadImage("resource/img/system/menu.png");
  media.itemsImage = LoadImage("resource/img/system/menu2.png");
  media.choiceImage = LoadImage("resource/img/system/menu3.png");
  media.cursorImage = LoadImage("resource/img/system/cursor.png");
  media.typeCursorImage = LoadImage("resource/img/system/type_cursor.png");
  media.barImage = LoadImage("resource/img/system/bar.png");
  media.menuMusic = LoadSound("resource/bgm/system.mp3");
  media.selectSound = LoadSound("resource/se/system.mp3");
  media.alertSound = LoadSound("resource/se/alert.mp3");
  media.blackImage = LoadImage("resource/img/bg/bg_black.png");
}

void LoadGaugeMedia() {
  for (int i = 0; i < 4; ++i) media.gaugeImages[i] = LoadImage(kGaugePaths[i]);
}
