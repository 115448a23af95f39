#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "game/characters/SkinType.h"

namespace engine {
class PlainStore;
}

// One entry of the skin catalogue: a skeleton skin as the game offers it.
struct Skin {
  // The only unlock condition in use: watching a rewarded video.
  static constexpr std::string_view kConditionAds = "Ads";

  Skin() = default;
  Skin(SkinType kind, bool colorable, std::string name, std::string iconSprite, std::string outsideSprite)
      : type(kind),
        isColorable(colorable),
        skeletonSkin(std::move(name)),
        icon(std::move(iconSprite)),
        outsideIcon(std::move(outsideSprite)) {}

  SkinType type = SkinType::Skin;
  bool isColorable = false;  // tinted with its slot's colour
  bool isHide = false;       // left out of the creator's lists and of random looks
  std::string skeletonSkin;  // the skeleton skin's full name ("Shirt/Shirt1"), the entry's key
  std::string icon;          // sprite key of the creator button; "" for none
  std::string outsideIcon;   // sprite key of the item lying loose in a room; "" for none
  std::string condition;     // "" free, "Ads" unlocked by a rewarded video

  // "CustomUnlock_" + condition + "_" + skin name; never cleared, not even by a world reset.
  std::string UnlockKey() const;
  // A free item, or one whose unlock key holds a non-zero integer.
  bool IsUnlocked(const engine::PlainStore& plain) const;
};
