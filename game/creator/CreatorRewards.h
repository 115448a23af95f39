#pragma once

#include <functional>
#include <utility>

#include "engine/scene/Engine.h"

// What a gift (a locked item or character slot) asks of the reward flow. The creator depends only
// on this: whoever runs the reward flow sets `request`, and calls `onEarned` once when the gift is
// earned (never when it is not). With nothing set, a gift opens at once: this build shows nothing
// that a reward would pay for.
class CreatorRewards final : public engine::EngineModule {
 public:
  enum class Kind { UnlockSkin, UnlockSlot };
  using Request = std::function<void(Kind kind, std::function<void()> onEarned)>;

  explicit CreatorRewards(engine::Engine& /*engine*/) {}
  static CreatorRewards& Of(engine::Engine& engine) { return engine.Module<CreatorRewards>(); }

  void Ask(Kind kind, std::function<void()> onEarned) {
    if (request) {
      request(kind, std::move(onEarned));
    } else if (onEarned) {
      onEarned();
    }
  }

  Request request;
};
