#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectID.h"

enum class IdleType : std::int32_t;

// One emote: an animation a child makes a character play by tapping its button. Shared by
// reference between the authored lists, the pages and the buttons.
struct Emo {
  std::string animationName;
  engine::AssetRef icon;
  float timer = 0.0f;     // plays timer x 3 seconds, then the posture's idle; <= 0 loops
  std::string eventName;  // the emote event run when it starts, or ""
  std::string condition;  // "" free, "ads" unlocked by a rewarded video
};
using EmoRef = std::shared_ptr<const Emo>;

// Emotes offered for held items of some kinds.
struct EmoWithType {
  engine::AssetRef iconSet;
  std::vector<ObjectID::ID> objectID;
  std::vector<EmoRef> listEmo;
};

// One page of the emote circle.
struct EmoTab {
  engine::AssetRef iconSet;
  std::vector<EmoRef> listEmo;
  engine::Handle<ObjectBase> item;  // the held item the page is for, or none
  float showCard = 0.0f;
};

template <>
struct engine::FieldCodec<EmoRef> {
  static constexpr const char* kKind = "emote";
  static Status Read(const JsonValue& v, EmoRef& out, FieldContext& ctx);
  static void Write(JsonWriter& w, const EmoRef& v);
};

template <>
struct engine::FieldCodec<EmoWithType> {
  static constexpr const char* kKind = "emote group";
  static Status Read(const JsonValue& v, EmoWithType& out, FieldContext& ctx);
  static void Write(JsonWriter& w, const EmoWithType& v);
};

namespace emo {

inline constexpr std::string_view kConditionAds = "ads";
inline constexpr std::string_view kUnlockPrefix = "EmoUnlock_";

// "EmoUnlock_" + condition + animation name, no separator.
std::string UnlockKey(const Emo& e);

// Consecutive pieces of at most chunkSize (below 1 counts as 1, so a damaged page size cannot
// loop for ever); the last may be shorter.
std::vector<std::vector<EmoRef>> DivideList(const std::vector<EmoRef>& source, std::int32_t chunkSize);

// Ball emotes that only make sense on the field or court: the soccer ball's fourth, the
// basketball's fourth to sixth. Only indices the list has are removed (an authored list may be
// shorter).
void RemoveOffFieldEmotes(ObjectID::ID ball, std::vector<EmoRef>& list);

// The first group, in order, made for this kind; null when none is.
const EmoWithType* GroupFor(const std::vector<EmoWithType>& groups, ObjectID::ID kind);

// Everything the pages of a posture are built from: the authored lists of the view.
struct Lists {
  std::vector<EmoRef> standardEmoList, lieEmoList, sitEmoList, bathtubEmoList, sitToiletEmoList, carpetAuditionEmoList,
      footballFieldEmoList, carpetYogaEmoList, casherEmoList, sitStadiumEmoList, LNYPoseSlotEmoList, goalkeeperEmoList,
      teacherSitEmoList, teacherPlaceEmoList, studentSitEmoList;
  engine::AssetRef yogaIcon, casherIcon, LNYPoseIcon;
  std::vector<EmoWithType> typeOfEmoList, typeOfEmoListSit, typeOfEmoListPenalty;
};

// What a character brings to the page building.
struct Held {
  ObjectBase* first = nullptr;   // first object in the first hand
  ObjectBase* second = nullptr;  // first object in the second hand
};

struct Pages {
  std::vector<EmoTab> tabs;
  bool isHide = false;  // the circle stays closed until the character is tapped
};

// The pages for a posture and the held items. onField answers whether the character stands on
// the field of a ball's game (the soccer ball or the basketball), for the ball emotes.
Pages BuildPages(const Lists& lists, IdleType posture, const Held& held, std::int32_t perTab,
                 const std::function<bool(ObjectID::ID ball)>& onField);

// The held-item group list a posture uses, or null (no held-item pages there).
const std::vector<EmoWithType>* GroupsFor(const Lists& lists, IdleType posture);

// The lookup a character makes at start for the emote it was playing.
EmoRef Find(const Lists& lists, ObjectID::ID id, const std::string& animation);

}  // namespace emo
