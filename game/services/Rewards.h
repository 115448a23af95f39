#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}  // namespace engine

// What a reward unlocks. Stored and compared as integers.
enum class RewardAdsType : std::int32_t {
  None = 0,
  UnlockSlot = 1,
  UnlockAnimation = 2,
  UnlockSkin = 3,
};

// The one call game code makes to unlock a gift-marked thing (a roster slot, an emote, a skin).
// This game shows children no advertising: the reward is a short gift panel (a wrapped present
// that opens) and nothing leaves the device.
//
//   Rewards::Request(engine, RewardAdsType::UnlockSkin, skin.UnlockKey(), [view = Handle(...)] {
//     if (auto* v = view.Get()) v->Refresh();
//   });
//
// `unlockKey` is the plain preference key the unlock is kept under, as the requester spells it:
// "UnlockCharacterSlot_" + n, "EmoUnlock_" + condition + animationName, "CustomUnlock_" +
// condition + "_" + skinName. It is remembered (and committed) at the moment of the request, so a
// closed panel, a rebuilt grid or a kill never loses it: when the reward is granted the key is set
// to 1 and the plain store committed BEFORE `onGranted` runs; a reward left open by a kill is
// granted at the next start. `onGranted` then only refreshes whatever interface still exists: it
// runs on the main thread, one frame after the grant, and must capture handles, not pointers (the
// grid or view that asked may be gone by then). A second request before the first is answered
// replaces it (the later one wins; the earlier callback never runs). When no gift can be shown the
// "not available" panel tells the child so and nothing is unlocked.
class Rewards {
 public:
  using OnGranted = std::function<void()>;

  static void Request(engine::Engine& engine, RewardAdsType type, std::string unlockKey, OnGranted onGranted = {});

  // True once `unlockKey` has been granted (the plain store holds it as 1 or more).
  static bool IsUnlocked(engine::Engine& engine, std::string_view unlockKey);
};
