#include "game/scenes/HomeScene.h"

void HomeScene::OnEnable() {
  if (engine::Node* def = defaultBG.Get()) def->SetActive(!tetHoliday);
  if (engine::Node* tet = tetBG.Get()) tet->SetActive(tetHoliday);
}
