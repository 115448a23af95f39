#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

// The title's backgrounds: the festive one instead of the default one while the festival season
// is on (the "tetHoliday" setting; the field shows what is applied).
class HomeScene : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("defaultBG", &HomeScene::defaultBG)
        .Field("TetBG", &HomeScene::tetBG)
        .Field("tetHoliday", &HomeScene::tetHoliday);
  }

  engine::Handle<engine::Node> defaultBG;
  engine::Handle<engine::Node> tetBG;  // given: TetBG
  bool tetHoliday = false;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
};
