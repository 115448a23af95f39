#pragma once

#include <cstdint>

#include "engine/scene/Engine.h"

// Which character the next "Customize" opens the creator on: set by a room's Customize button
// for the character the player was last playing with there, taken once by the scene. Lives for
// the run only; nothing is saved.
class CreatorRequest final : public engine::EngineModule {
 public:
  explicit CreatorRequest(engine::Engine& /*engine*/) {}
  static CreatorRequest& Of(engine::Engine& engine) { return engine.Module<CreatorRequest>(); }

  void Ask(std::int32_t characterId) { characterId_ = characterId; }
  // The asked id, or -1; cleared by taking it.
  std::int32_t Take() {
    const std::int32_t id = characterId_;
    characterId_ = -1;
    return id;
  }

 private:
  std::int32_t characterId_ = -1;
};
