#include "game/scenes/HomeScene.h"

#include "engine/scene/Engine.h"
#include "game/services/RemoteConfigController.h"

void HomeScene::OnEnable() { Apply(); }

void HomeScene::Update() {
  // The settings may arrive after the title opened, and the backgrounds after this component.
  const engine::Node* tet = tetBG.Get();
  if (RemoteConfigController::TetHoliday(node().GetScene()->GetEngine()) != tetHoliday ||
      (tet != nullptr && tet->ActiveSelf() != tetHoliday)) {
    Apply();
  }
}

void HomeScene::Apply() {
  tetHoliday = RemoteConfigController::TetHoliday(node().GetScene()->GetEngine());
  if (engine::Node* def = defaultBG.Get()) def->SetActive(!tetHoliday);
  if (engine::Node* tet = tetBG.Get()) tet->SetActive(tetHoliday);
}
