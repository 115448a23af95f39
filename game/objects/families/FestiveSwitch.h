#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"

// Where the festive switch asks whether the holiday decorations are up: the remote setting
// "tetHoliday" once the settings part connects `tetHoliday`; until then (and in tests) they are.
class FestiveLinks final : public engine::EngineModule {
 public:
  explicit FestiveLinks(engine::Engine& /*engine*/) {}
  static FestiveLinks& Of(engine::Engine& engine) { return engine.Module<FestiveLinks>(); }

  std::function<bool()> tetHoliday;
  bool IsHoliday() const { return !tetHoliday || tetHoliday(); }
};

// Holiday decorations: when it starts, its node shows while the holiday setting is on and hides
// otherwise.
class CheckTetOnOff : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& /*t*/) {}

  void Start() override;
};
