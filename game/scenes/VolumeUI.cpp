/*
 * Writes the volume label once, at Start, so the reader must be set before then.
 */
#include "game/scenes/VolumeUI.h"

#include <string>

void VolumeUI::Start() {
  if (!reader_) return;
  const auto volume = reader_();
  engine::Text* text = displayText.Get();
  if (!volume || text == nullptr) return;
  text->SetText("Hard Volume : " + std::to_string(volume->first) + " / " + std::to_string(volume->second));
}
