#include "tests/game/crash/RoomHistory.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/RecordDictionary.h"

namespace {

// Nothing rests lower (give or take rounding), and nothing inside a container lies farther from it.
constexpr float kLowestRestingY = DragAndDrop2D::kLowestY - 1e-3f;
constexpr float kFarthestInsideContainer = 5.0f;

// A drop rewrites the record of what was dropped, and those of a container it left or entered.
constexpr std::size_t kRecordsOneDropRewrites = 3;

std::string Name(const RoomHistory::State& state) {
  if (!state) return "no stored room";
  return std::to_string(state->size()) + " bytes";
}

// The GUIDs whose records differ, or none when the two rooms do not hold the same GUIDs in the
// same order (a change in flight never adds, removes or reorders records here).
std::optional<std::vector<std::string>> ChangedRecords(const RoomHistory::State& a, const RoomHistory::State& b) {
  if (!a || !b) return std::nullopt;
  auto left = RecordDictionary::FromJson(*a, "held");
  auto right = RecordDictionary::FromJson(*b, "stored");
  if (!left || !right || left->Size() != right->Size()) return std::nullopt;
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < left->Size(); ++i) {
    const auto& l = left->Entries()[i];
    const auto& r = right->Entries()[i];
    if (l.guid != r.guid) return std::nullopt;
    if (!(l.record == r.record)) changed.push_back(l.guid);
  }
  return changed;
}

}  // namespace

RoomHistory::RoomHistory(State onDisk) { Add(onDisk); }

void RoomHistory::Add(const State& state) {
  if (states_.empty() || states_.back() != state) states_.push_back(state);
}

void RoomHistory::Held(const State& state) { Add(state); }

void RoomHistory::Written(const State& state) {
  if (!firstWritten_) firstWritten_ = state;
  // Usually held (and reported so) before it was written.
  for (std::size_t i = floor_; i < states_.size(); ++i) {
    if (states_[i] == state) {
      floor_ = i;
      return;
    }
  }
  Add(state);
  floor_ = states_.size() - 1;
}

testing::AssertionResult RoomHistory::Admits(const State& stored) const {
  for (std::size_t i = states_.size(); i-- > 0;) {
    if (states_[i] != stored) continue;
    if (i >= floor_) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the stored room (" << Name(stored) << ") is state " << i
                                       << " of the run, older than state " << floor_
                                       << ", which the game had reported saved: a save was lost";
  }
  const auto changed = ChangedRecords(states_.back(), stored);
  if (changed && !changed->empty() && changed->size() <= kRecordsOneDropRewrites) return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure();
  failure << "the stored room (" << Name(stored) << ") is none of the " << states_.size()
          << " states the game held (the last held: " << Name(states_.back()) << ")";
  if (!changed) {
    failure << ", and its records are not those of the last one";
  } else {
    failure << ", and differs from the last one in " << changed->size() << " records:";
    for (const auto& guid : *changed) failure << ' ' << guid;
  }
  return failure << ": half a save or a mix of two";
}

testing::AssertionResult ReadsAsRoom(std::string_view text, const std::set<std::string>& scene) {
  engine::LogCapture log;
  auto room = RecordDictionary::FromJson(text, "stored room");
  if (!room) return testing::AssertionFailure() << room.error();
  // The reader skips damaged values with a line; in a saved room there are none.
  if (const auto lines = log.Lines(); !lines.empty()) return testing::AssertionFailure() << lines.front();
  for (const auto& entry : *room) {
    const std::string& parent = entry.record.guidParent;
    if (!parent.empty() && !room->Contains(parent) && scene.count(parent) == 0) {
      return testing::AssertionFailure() << entry.guid << " lies in " << parent
                                         << ", which is neither in the room nor in its scene";
    }
    // A place read in the space of the parent it is saved with: one parent's record with another's
    // coordinates reopens the thing out of reach.
    const ObjectData& r = entry.record;
    if (r.isStaticObject || (r.indexHandCharacter != ObjectData::kRoleObject &&
                             r.indexHandCharacter != ObjectData::kRoleCharacter)) {
      continue;
    }
    if (parent.empty() && r.localPosY < kLowestRestingY) {
      return testing::AssertionFailure() << entry.guid << " lies at (" << r.localPosX << ", " << r.localPosY
                                         << "), below the room's floor";
    }
    if (!parent.empty() && std::hypot(r.localPosX, r.localPosY) > kFarthestInsideContainer) {
      return testing::AssertionFailure() << entry.guid << " lies at (" << r.localPosX << ", " << r.localPosY
                                         << ") in " << parent << ", far off it";
    }
  }
  return testing::AssertionSuccess();
}
