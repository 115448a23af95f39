#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {
class Camera;
class ScriptedInput;
}  // namespace engine

class Game;
class ObjectBase;

namespace monkey {

// A seeded random player. Whenever every finger is free again and a short random pause is over,
// it queues the next gesture on the game's scripted touches: taps on objects and on empty space,
// drags from objects to furniture, containers and random points, flicks let go within a few
// frames, two fingers at once, drags that leave the screen or go past the room's edges, long
// presses, pans, touches the system takes away, the buttons of the emote ring when it is open,
// and taps in the contact list (calling friends in and sending them away). It reads the room only
// to aim, so it plays whatever the room holds; the same seed plays the same game.
class TouchMonkey {
 public:
  explicit TouchMonkey(std::uint32_t seed);

  // Call before each frame of play.
  void BeforeFrame(Game& game, std::int64_t frame);

  // Now and then carries a character in view onto stairs in view, to play both floors. Off by
  // default, so that a seed plays the same gestures in one room as before.
  void SetTakesStairs(bool on) { takesStairs_ = on; }

  // The last gestures, oldest first, each with the frame it was queued before.
  const std::deque<std::string>& Recent() const { return recent_; }
  // How many gestures of each kind were queued.
  const std::map<std::string, int>& Counts() const { return counts_; }

 private:
  // A uniform number in [lo, hi); the draw is ours so that a seed plays the same everywhere.
  float Uniform(float lo, float hi);
  int Below(int n);
  bool Chance(float p);

  // Aim points, in world units unless named otherwise.
  glm::vec2 OnObject(const ObjectBase& object);
  glm::vec2 InView();
  glm::vec2 InRoom();
  glm::vec2 PastRoomEdge();
  glm::vec2 OffScreenPixels();
  glm::vec2 DropTarget();
  bool Visible(glm::vec2 p) const;
  // A random object (movable ones only, or in view only, when asked); null when there is none.
  const ObjectBase* AnyObject(bool movable, bool inView);

  void Note(std::int64_t frame, const std::string& kind, const std::string& what);

  void TapObject(std::int64_t frame);
  void TapEmpty(std::int64_t frame);
  void DragObject(std::int64_t frame);
  void Flick(std::int64_t frame);
  void TwoFingers(std::int64_t frame);
  void OffScreen(std::int64_t frame);
  void LongPress(std::int64_t frame);
  void Pan(std::int64_t frame);
  void Canceled(std::int64_t frame);
  void QuickTaps(std::int64_t frame);
  // A button of the emote ring, when the ring is open; false when it is not.
  bool TapRing(std::int64_t frame);
  void Contacts(std::int64_t frame);
  void TakeStairs(std::int64_t frame);

  std::uint64_t state_;
  int pause_ = 0;
  bool contactsNext_ = false;
  // Valid during BeforeFrame only.
  Game* game_ = nullptr;
  engine::ScriptedInput* script_ = nullptr;
  engine::Camera* camera_ = nullptr;
  float frameSeconds_ = 1.0f / 60.0f;
  glm::vec2 screen_{1280.0f, 720.0f};
  float roomMinX_ = -10.0f;
  float roomMaxX_ = 45.0f;
  bool takesStairs_ = false;

  std::deque<std::string> recent_;
  std::map<std::string, int> counts_;
};

}  // namespace monkey
