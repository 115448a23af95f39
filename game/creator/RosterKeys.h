#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PlainStore;
}

// The plain-store keys of the player's characters and where they stand, and the roster's order
// string. The names are data.
namespace roster_keys {

inline constexpr std::string_view kCreatedPrefix = "CreatedCharacter_";
inline constexpr std::string_view kUnlockSlotPrefix = "UnlockCharacterSlot_";
inline constexpr std::string_view kCharacterViewSort = "CharacterViewSort";
inline constexpr std::string_view kPlacementPrefix = "Character";  // + id: the room it stands in
inline constexpr std::string_view kGuidPrefix = "CharacterGUID";   // + id: its record there

// Created characters are 0..99; neighbours start at 100.
inline constexpr std::int32_t kLastCreatedId = 99;
// Panels open beyond the slots opened so far, and how many slots a player may open by gift.
inline constexpr std::int32_t kOpenPanelsBeyond = 30;
inline constexpr std::int32_t kGiftSlots = 10;

std::string CreatedKey(std::int32_t id);
std::string UnlockSlotKey(std::int32_t n);
std::string PlacementKey(std::int32_t id);
std::string GuidKey(std::int32_t id);

bool IsCreated(const engine::PlainStore& plain, std::int32_t id);

// "2,5": each id and "," with the last character dropped; "" for none.
std::string IntArrayToString(const std::vector<std::int32_t>& ids);
// The ids of an order string; "" is the empty list. Null for anything that is not decimal ids
// joined by "," (the store is outside input).
std::optional<std::vector<std::int32_t>> StringToIntArray(std::string_view text);

// The saved order; null when it cannot be read.
std::optional<std::vector<std::int32_t>> GetOrderListCharacter(const engine::PlainStore& plain);
void SaveOrderListCharacter(engine::PlainStore& plain, const std::vector<std::int32_t>& ids);
// Appends an id not yet in the order, or removes its first occurrence; writes only on a change.
// An unreadable order counts as empty.
void AddIndexToOrderListCharacter(engine::PlainStore& plain, std::int32_t id, bool isAdd);

}  // namespace roster_keys

// What a roster refresh works out from the store: the slots opened, the panels and their ids.
struct RosterLayout {
  std::int32_t numberUnlockedInFact = 0;       // U: consecutive opened slots from slot 0
  std::int32_t numberOfCharacterUnlocked = 0;  // open panels: U + 30
  bool isAdsUnlockFull = false;                // no further slot can be opened by gift
  std::vector<std::int32_t> listId;            // id per panel position (also the places past the panels)
  std::int32_t panelCount = 0;                 // open panels, plus the gift panel while not full
  std::int32_t createdCount = 0;               // the created ids lead listId

  bool IsCreatedPanel(std::int32_t panel) const { return panel >= 0 && panel < createdCount; }
  bool IsGiftPanel(std::int32_t panel) const { return !isAdsUnlockFull && panel == numberOfCharacterUnlocked; }
  // The panel showing an id, else the id itself, kept inside the panels.
  std::int32_t GetIndexFromID(std::int32_t id) const;
};

// The refresh's work on the store: opens the free slots, counts the opened ones, lays out the
// panels with the created characters first in the saved order, and replaces a saved order that
// is not exactly the created ids. Commits what it wrote. `numberOfCharacterFree` is kept to what
// leaves the ids below the neighbours'.
RosterLayout RefreshRoster(engine::PlainStore& plain, std::int32_t numberOfCharacterFree);

// The slot a gift opens: always the next one, U.
std::int32_t NextSlotToOpen(const engine::PlainStore& plain);
// Opens slot n and commits; opening it twice changes nothing.
void UnlockSlot(engine::PlainStore& plain, std::int32_t n);
// Both at once.
std::int32_t UnlockNextSlot(engine::PlainStore& plain);
