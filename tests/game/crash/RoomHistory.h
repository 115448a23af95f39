#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What a game process told about one room, oldest first: every state it held in memory (the next
// save writes the one it holds then) and every state it reported as written. A room read back
// after the process died must be one of these, and no older than the last one reported written.
//
// A state is the room's text exactly as the game writes it (the dump of the records it holds uses
// the same writer), so states compare byte for byte; none means the room was not stored at all.
class RoomHistory {
 public:
  using State = std::optional<std::string>;

  // The state on disk when the process started: written by definition.
  explicit RoomHistory(State onDisk);

  void Held(const State& state);
  void Written(const State& state);

  // One save may have finished after the last report: a state never reported is admitted when it
  // holds the records of the last one held, in their order, and differs in no more than one drop
  // rewrites (the object and the containers it leaves or enters): the change in flight when the
  // process died. Anything else is a save that went missing, half a save, a mix of two, or
  // records gained or lost.
  testing::AssertionResult Admits(const State& stored) const;

  // The first state reported written by the process, if any: the one it opened.
  const std::optional<State>& FirstWritten() const { return firstWritten_; }

 private:
  void Add(const State& state);

  std::vector<State> states_;
  std::size_t floor_ = 0;  // the last state reported written; older ones are lost saves
  std::optional<State> firstWritten_;
};

// A stored room reads as the game reads it, every value a record, and every record lies free, in a
// record of the room, or in a static object of its scene (`scene`: their GUIDs; a stored seed
// names those before the room has first been saved with them).
testing::AssertionResult ReadsAsRoom(std::string_view text, const std::set<std::string>& scene);
