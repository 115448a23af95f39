/*
 * Keeps the roster's state in the plain store and turns it into a panel layout. RefreshRoster
 * opens the free slots, counts the opened ones, lists the ids with created characters in front,
 * and then applies the saved order if it matches them. The order travels as comma-joined text
 * through IntArrayToString and StringToIntArray. Opening a slot changes only the store, so a
 * RosterLayout made earlier stays as it was until RefreshRoster runs again.
 */
#include "game/creator/RosterKeys.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/save/PlainStore.h"

namespace roster_keys {

std::string CreatedKey(std::int32_t id) { return engine::Concat(kCreatedPrefix, id); }
std::string UnlockSlotKey(std::int32_t n) { return engine::Concat(kUnlockSlotPrefix, n); }
std::string PlacementKey(std::int32_t id) { return engine::Concat(kPlacementPrefix, id); }
std::string GuidKey(std::int32_t id) { return engine::Concat(kGuidPrefix, id); }

bool IsCreated(const engine::PlainStore& plain, std::int32_t id) { return plain.GetInt(CreatedKey(id), 0) > 0; }

std::string IntArrayToString(const std::vector<std::int32_t>& ids) {
  std::string out;
  for (std::int32_t id : ids) {
    out += std::to_string(id);
    out += ',';
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Each piece must be consumed whole, so "2,,5", "2,5," and "2, 5" all give null, as does a number
// too large for 32 bits. A minus sign and repeated ids are accepted here; RefreshRoster rejects
// such orders when it compares them with the created ids.
std::optional<std::vector<std::int32_t>> StringToIntArray(std::string_view text) {
  std::vector<std::int32_t> ids;
  if (text.empty()) return ids;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    if (piece.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    ids.push_back(value);
    if (comma == std::string_view::npos) return ids;
    start = comma + 1;
  }
}

// A missing key reads as "", so it gives an empty list and not null.
std::optional<std::vector<std::int32_t>> GetOrderListCharacter(const engine::PlainStore& plain) {
  return StringToIntArray(plain.GetString(kCharacterViewSort, ""));
}

void SaveOrderListCharacter(engine::PlainStore& plain, const std::vector<std::int32_t>& ids) {
  plain.SetString(kCharacterViewSort, IntArrayToString(ids));
}

// Sets the value without calling Save, so committing is left to the caller. Adding to an
// unreadable order replaces it with this one id; removing from one leaves the text untouched.
void AddIndexToOrderListCharacter(engine::PlainStore& plain, std::int32_t id, bool isAdd) {
  std::vector<std::int32_t> order = GetOrderListCharacter(plain).value_or(std::vector<std::int32_t>{});
  const auto found = std::find(order.begin(), order.end(), id);
  if (isAdd && found == order.end()) {
    order.push_back(id);
  } else if (!isAdd && found != order.end()) {
    order.erase(found);
  } else {
    return;
  }
  SaveOrderListCharacter(plain, order);
}

}  // namespace roster_keys

// listId is longer than the row of panels. With 5 slots opened there are 36 panels but 37 ids, so
// id 36 is found at index 36 and clamped to 35. The inner max keeps the clamp's bounds valid for a
// default layout with no panels.
std::int32_t RosterLayout::GetIndexFromID(std::int32_t id) const {
  const auto found = std::find(listId.begin(), listId.end(), id);
  const std::int32_t index = found != listId.end() ? static_cast<std::int32_t>(found - listId.begin()) : id;
  // An id without a panel would scroll past the last one.
  return std::clamp(index, 0, std::max(0, panelCount - 1));
}

namespace {

// Stops at the first closed slot: with 0, 1, 2 and 4 opened the count is 3.
std::int32_t CountOpenedSlots(const engine::PlainStore& plain) {
  std::int32_t u = 0;
  while (u <= roster_keys::kLastCreatedId && plain.GetInt(roster_keys::UnlockSlotKey(u), 0) > 0) ++u;
  return u;
}

}  // namespace

// The clamp allows at most 58 free slots. Then U reaches 68 at most, 98 panels are open, and the
// last id laid out is 99.
RosterLayout RefreshRoster(engine::PlainStore& plain, std::int32_t numberOfCharacterFree) {
  using namespace roster_keys;
  // The last panel's id (U + 31 at most) stays below the neighbours' 100.
  const std::int32_t free = std::clamp(numberOfCharacterFree, 0, kLastCreatedId - kGiftSlots - kOpenPanelsBeyond - 1);
  bool wrote = false;
  for (std::int32_t n = 0; n < free; ++n) {
    if (plain.GetInt(UnlockSlotKey(n), 0) != 1) {
      plain.SetInt(UnlockSlotKey(n), 1);
      wrote = true;
    }
  }
  RosterLayout layout;
  // The cap holds even if the store has more slots opened than the free and gift slots together.
  // With 5 free slots, U stops at 15.
  layout.numberUnlockedInFact = std::min(CountOpenedSlots(plain), free + kGiftSlots);
  layout.isAdsUnlockFull = layout.numberUnlockedInFact >= free + kGiftSlots;
  layout.numberOfCharacterUnlocked = layout.numberUnlockedInFact + kOpenPanelsBeyond;

  const std::int32_t places = layout.numberOfCharacterUnlocked + 2;
  layout.listId.resize(static_cast<std::size_t>(places));
  std::vector<std::int32_t> created;
  for (std::int32_t id = 0; id < places; ++id) {
    layout.listId[static_cast<std::size_t>(id)] = id;
    if (IsCreated(plain, id)) created.push_back(id);
  }
  // Created ids move to the front, ascending.
  for (std::size_t i = 0; i < created.size(); ++i) {
    // Created ids 2 and 5 turn 0,1,2,3,4,5 into 2,1,0,3,4,5 and then 2,5,0,3,4,1. This relies on
    // created being ascending: earlier swaps touched only lower positions, so position created[i]
    // still holds its own id.
    const auto other = static_cast<std::size_t>(created[i]);
    if (other != i) std::swap(layout.listId[i], layout.listId[other]);
  }
  // The saved order is used only when it is the created ids exactly: a stale order of the same
  // length would show one character twice and hide another.
  const std::optional<std::vector<std::int32_t>> saved = GetOrderListCharacter(plain);
  std::vector<std::int32_t> sortedSaved = saved.value_or(std::vector<std::int32_t>{});
  std::sort(sortedSaved.begin(), sortedSaved.end());
  // The null test is needed separately: an unreadable order sorts as an empty list, which would
  // equal created when no character exists.
  if (!saved.has_value() || sortedSaved != created) {
    if (plain.GetString(kCharacterViewSort, "") != IntArrayToString(created)) {
      if (saved.has_value() && !saved->empty()) {
        engine::LogLine() << "Roster: order replaced (" << plain.GetString(kCharacterViewSort, "") << ")";
      }
      SaveOrderListCharacter(plain, created);
      wrote = true;
    }
  } else {
    // The front already holds these same ids, so overwriting it only reorders them and listId
    // still has each id once. A saved "5,2" gives 5,2,0,3,4,1 in the example above.
    for (std::size_t i = 0; i < saved->size(); ++i) layout.listId[i] = (*saved)[i];
  }
  layout.createdCount = static_cast<std::int32_t>(created.size());
  layout.panelCount = layout.numberOfCharacterUnlocked + (layout.isAdsUnlockFull ? 0 : 1);
  if (wrote) (void)plain.Save();
  return layout;
}

// Slots are numbered from 0, so the count of opened slots is also the number of the first closed
// one.
std::int32_t NextSlotToOpen(const engine::PlainStore& plain) { return CountOpenedSlots(plain); }

void UnlockSlot(engine::PlainStore& plain, std::int32_t n) {
  if (n < 0 || n > roster_keys::kLastCreatedId) return;
  plain.SetInt(roster_keys::UnlockSlotKey(n), 1);
  (void)plain.Save();
  engine::LogLine() << roster_keys::UnlockSlotKey(n);
}

// The number is taken before the slot is opened, because counting afterwards would give a later
// slot. With all 100 slots opened it is 100, which UnlockSlot ignores, and 100 is still returned.
std::int32_t UnlockNextSlot(engine::PlainStore& plain) {
  const std::int32_t u = NextSlotToOpen(plain);
  UnlockSlot(plain, u);
  return u;
}
