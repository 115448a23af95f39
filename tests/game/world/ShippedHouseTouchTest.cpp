// The first house as shipped, pressed as a child presses it: a finger on a thing's drawing takes
// that thing (or another thing drawn right there), never a neighbour whose drawing is elsewhere,
// and every movable thing can be taken somewhere on its drawing. The press rules decide between
// the touch boxes under the finger; these tests hold the content to boxes that make them right.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Game.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/objects/families/DoorObject.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectID.h"
#include "tests/support/TestSupport.h"

namespace {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  glm::vec2 At(float u, float v) const { return {min.x + (max.x - min.x) * u, min.y + (max.y - min.y) * v}; }
};

struct Thing {
  ObjectBase* object = nullptr;
  Rect drawing;
  std::string Name() const {
    std::ostringstream s;
    s << ObjectID::NameOrNumber(object->objectID) << " at (" << object->node().Position().x << ", "
      << object->node().Position().y << ")";
    return s.str();
  }
};

class ShippedHouseTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    GameOptions options;
    options.assetDir = testsupport::SourceAssets();
    options.builtAssetDir = PLUMVALE_BUILT_ASSETS;
    options.dataDir = data_.Path();
    options.secureKeyHex = std::string(64, 'e');
    options.firstScene = "GameRoom1";
    auto made = Game::Create(options);
    ASSERT_TRUE(made) << made.error();
    game_ = std::move(*made);
    auto started = game_->Start();
    ASSERT_TRUE(started) << started.error();
    for (int frame = 0; frame < 600 && !game_->IsRoomLoaded(); ++frame) game_->Frame();
    ASSERT_TRUE(game_->IsRoomLoaded());
    // Every door open (the fridge, the cupboard), so that what is inside them is pressed too; then
    // everything that falls in at the start comes to rest.
    for (DoorObject* door : Eng().ActiveScene()->FindComponents<DoorObject>()) {
      if (!door->isOn) door->OnState(true);
    }
    for (int frame = 0; frame < 120; ++frame) game_->Frame();
  }

  engine::Engine& Eng() { return game_->GetEngine(); }

  // Every movable thing that is not a character, with the box of its drawing in the world; things
  // whose drawing is not loaded are left out and counted.
  std::vector<Thing> Things(int& undrawn) {
    std::vector<Thing> out;
    engine::Sprites& sprites = Eng().Module<engine::Sprites>();
    undrawn = 0;
    for (ObjectBase* object : Eng().ActiveScene()->FindComponents<ObjectBase>()) {
      if (object->isStaticObject || object->dragAndDrop == nullptr || object->IsCharacter()) continue;
      if (!object->node().ActiveInHierarchy() || object->indexHandCharacter != -1) continue;
      const engine::SpriteRenderer* renderer = object->GetSpriteRender();
      const engine::Sprite* sprite = renderer == nullptr ? nullptr : sprites.TryFind(renderer->Sprite().key);
      if (sprite == nullptr) {
        ++undrawn;
        continue;
      }
      const glm::mat4& toWorld = renderer->node().LocalToWorld();
      Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
      for (const glm::vec2& corner : sprite->LocalCorners()) {
        const glm::vec2 p(toWorld * glm::vec4(corner, 0.0f, 1.0f));
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
      }
      out.push_back({object, r});
    }
    return out;
  }

  // What a press at this point takes, as the touch controller decides it.
  const ObjectBase* PressAt(glm::vec2 p) {
    const CheckObjectDrag* touches = Eng().ActiveScene()->FindComponent<CheckObjectDrag>();
    if (touches == nullptr) return nullptr;
    const auto hits = Eng().Module<engine::Physics2D>().OverlapPointAll(p, touches->layerObject);
    const engine::Node* picked = touches->GetNearestCast(hits);
    return picked == nullptr ? nullptr : picked->GetComponent<ObjectBase>();
  }

 private:
  testsupport::TempDir data_;
  std::unique_ptr<Game> game_;
};

TEST_F(ShippedHouseTouch, AFingerOnAThingsDrawingTakesAThingDrawnThere) {
  int undrawn = 0;
  const std::vector<Thing> things = Things(undrawn);
  ASSERT_GT(things.size(), 50u) << "the house has its things, drawn (" << undrawn << " without a drawing)";
  std::vector<std::string> wrong;
  for (const Thing& thing : things) {
    // The middle of its drawing, and a little above its foot, where a child aims at a small thing.
    for (const glm::vec2 at : {thing.drawing.At(0.5f, 0.5f), thing.drawing.At(0.5f, 0.25f)}) {
      const ObjectBase* taken = PressAt(at);
      if (taken == thing.object || taken == nullptr) continue;
      // A container gives a press to what it holds, and a character stands in front of things:
      // both as the press rules mean.
      if (taken->node().IsChildOf(&thing.object->node()) || taken->IsCharacter()) continue;
      const auto drawnThere = std::find_if(things.begin(), things.end(), [&](const Thing& other) {
        return other.object == taken && other.drawing.Contains(at);
      });
      if (drawnThere == things.end()) {
        const auto takenThing =
            std::find_if(things.begin(), things.end(), [&](const Thing& other) { return other.object == taken; });
        wrong.push_back(
            thing.Name() + " took " +
            (takenThing != things.end() ? takenThing->Name() : std::string(ObjectID::NameOrNumber(taken->objectID))));
      }
    }
  }
  std::ostringstream all;
  for (const auto& w : wrong) all << "\n  " << w;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " presses took a thing not drawn under the finger:" << all.str();
}

TEST_F(ShippedHouseTouch, EveryThingCanBeTakenSomewhereOnItsDrawing) {
  int undrawn = 0;
  const std::vector<Thing> things = Things(undrawn);
  ASSERT_GT(things.size(), 50u);
  std::vector<std::string> lost;
  for (const Thing& thing : things) {
    bool taken = false;
    for (int i = 0; i < 7 && !taken; ++i) {
      for (int j = 0; j < 7 && !taken; ++j) {
        taken = PressAt(thing.drawing.At((static_cast<float>(i) + 0.5f) / 7.0f,
                                         (static_cast<float>(j) + 0.5f) / 7.0f)) == thing.object;
      }
    }
    if (!taken) lost.push_back(thing.Name());
  }
  std::ostringstream all;
  for (const auto& l : lost) all << "\n  " << l;
  EXPECT_TRUE(lost.empty()) << lost.size() << " things cannot be taken anywhere on their drawing:" << all.str();
}

}  // namespace
