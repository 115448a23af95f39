#pragma once

#include <glm/glm.hpp>
#include <string>

#include "game/interaction/BodyPartDropTarget.h"
#include "game/world/ObjectBase.h"
#include "tests/game/world/WorldFixture.h"

namespace engine {
class ScriptedInput;
}  // namespace engine

class DragAndDrop2D;

namespace interactiontest {

// A character's body part that counts what is offered to it and, when `accept`, puts it into the
// character's first hand.
struct TestBodyPart : engine::Component, BodyPartDropTarget {
  bool accept = true;
  int offers = 0;
  bool CheckInteractWithBodyPart(DragAndDrop2D& dragDrop) override;
};

// A container that counts the notifications it gets and those its children get through it.
struct TestContainer : ObjectBase {
  int added = 0;
  int removed = 0;
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }
  void ActionWhenAddChild() override { ++added; }
  void ActionWhenRemoveChild() override { ++removed; }
};

// A child that counts how it is placed.
struct TestChild : ObjectBase {
  int becameChild = 0;
  int surfaces = 0;
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }
  void ActionWhenBecameChild() override { ++becameChild; }
  void InteractSurface(ObjectBase* host, bool isInitStartPos) override {
    ObjectBase::InteractSurface(host, isInitStartPos);
    ++surfaces;
  }
};

// The little room of these tests, in world units, with the camera at the origin (the view spans
// x -8.9 to 8.9, y -5 to 5):
//   floor band     y -5.1 to -3.5 along the whole room (layer 8)
//   Table          static, at (-5, -3.5), 2.7 wide; its surface (stand band, layer 6) at y -2.2
//   Bookshelves    spawnable kind 101, 1.9 wide, three fixed positions 1.2 above its foot at x -0.6, 0, 0.6
//   Basket         spawnable kind 6, a box 1.0 wide and 0.7 high, its top marker 0.1 above its foot
//   Cupboard       static, at (5, -3.5): an Inside with a blocking area (layer 10) and a door state
//                  (Inside's isOn), with a shelf 1.35 above the cupboard's foot
// Movable kinds: Toothbrush (0.3 wide, weight 0.1), Book (0.6 wide), Bread (1.1 wide, weight 0.5),
// Character (with a body part on layer 12), TestChild ("Pillow1", 1.0 wide) and a switchable
// TestLamp ("Radio", 0.6 wide). Every body has
// five times the world's gravity, so a fall of a little more than a unit is a fast one.
// Touch colliders are on layer 0, the controller's default.
std::string RoomNodes();
// Writes the templates above and the interaction table "Data/InteractWithOther" into `dir`:
// Bookshelves take Books on fixed positions and nothing else; everything else has no rule.
void WriteContent(const testsupport::TempDir& dir);

inline constexpr const char* kTableGuid = "7a0e0c1e-1111-4111-8111-0000000000a1";
inline constexpr const char* kCupboardGuid = "7a0e0c1e-1111-4111-8111-0000000000a2";
inline constexpr const char* kInsideGuid = "7a0e0c1e-1111-4111-8111-0000000000a3";

class InteractionFixture : public worldtest::WorldFixture {
 protected:
  void SetUp() override;
  void RegisterTestComponents(engine::ComponentRegistry& registry) override;

  // The room above, without saved data, loaded.
  GameManager& OpenPlayRoom();
  // The room with these records stored, loaded.
  GameManager& OpenPlayRoomWith(const RecordDictionary& stored);
  RoomOptions PlayRoomOptions() const;

  // An object of one of the templates, with its first frame run.
  ObjectBase* Put(const std::string& templateKey, glm::vec3 position);
  engine::Node& Find(const std::string& path);
  ObjectBase* ObjectAt(const std::string& path);

  // Scripted touches, in world units; each plays until the game has seen it all.
  engine::ScriptedInput& Script();
  void Drag(glm::vec2 from, glm::vec2 to, double seconds = 0.5, double hold = 0.05);
  void Press(glm::vec2 at);
  void MoveTo(glm::vec2 to, double seconds = 0.0);
  void Release();
  void Tap(glm::vec2 at, double held = 0.05);
  void PlayTouches();

  // A new engine may be made where the old one was: call after starting one, so the next touch
  // adds its script to the new engine instead of using the old engine's.
  void ForgetScript() { script_ = nullptr; }

  // Frames until the object is neither carried, thrown, falling nor hopping (at most `seconds`).
  float UntilSettled(const ObjectBase& object, double seconds = 3.0);

 private:
  engine::ScriptedInput* script_ = nullptr;
  const engine::Engine* scriptEngine_ = nullptr;
};

}  // namespace interactiontest
