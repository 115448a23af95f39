#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/scene/Engine.h"

// What a gift (a locked item or character slot) asks of the reward flow. The creator depends only
// on this: whoever runs the reward flow sets `request`, and calls `onEarned` once when the gift is
// earned (never when it is not). `unlockKey` is the plain key the gift is kept under, fixed when
// it is asked for ("CustomUnlock_Ads_Hat/Hat5", "UnlockCharacterSlot_7"); `onEarned` sets it to 1
// and commits itself, so a flow that already did is not harmed. With nothing set, a gift opens at
// once.
class CreatorRewards final : public engine::EngineModule {
 public:
  enum class Kind { UnlockSkin, UnlockSlot };
  using Request = std::function<void(Kind kind, std::string unlockKey, std::function<void()> onEarned)>;

  explicit CreatorRewards(engine::Engine& /*engine*/) {}
  static CreatorRewards& Of(engine::Engine& engine) { return engine.Module<CreatorRewards>(); }

  void Ask(Kind kind, std::string unlockKey, std::function<void()> onEarned) {
    if (request) {
      request(kind, std::move(unlockKey), std::move(onEarned));
    } else if (onEarned) {
      onEarned();
    }
  }

  Request request;
};
