#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "game/world/ObjectBase.h"
#include "game/world/ObjectData.h"
#include "game/world/RecordDictionary.h"
#include "tests/support/TestSupport.h"

class GameManager;
namespace engine {
class PlainStore;
class SecureStore;
}  // namespace engine

namespace worldtest {

// A switchable object that keeps the state calls it gets (kind StudyDeskLamp in the fixture).
struct TestLamp : ObjectBase {
  struct Call {
    bool on;
    bool initState;
  };
  std::vector<Call> calls;
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }
  void OnState(bool initState) override {
    calls.push_back({true, initState});
    SetIsOn(true);
  }
  void OffState(bool initState) override {
    calls.push_back({false, initState});
    SetIsOn(false);
  }
};

// A container that is destroyed as soon as it exists (kind LunarBigBoxGiftFree in the fixture),
// like a gift box that bursts while the room loads.
struct VanishingBox : ObjectBase {
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }
  void OnAwake() override;
};

// A record with the usual defaults; a fresh GUID when none is given.
ObjectData Record(ObjectID::ID kind, float x, float y, std::string parent = "", std::string guid = "");

// The world on a temporary data folder and a temporary asset folder holding the fixture's own
// templates: Toothbrush (plain), BrushCup (container), Bookshelves (container with three fixed
// positions), Bread (food), StudyDeskLamp (TestLamp), LunarBigBoxGiftFree (VanishingBox) and the
// character template "Character". Each engine runs at a fixed step (1/60 s unless `fixedDelta` is
// set before StartEngine), opens the stores with a fixed key and seeds the random numbers with 1.
class WorldFixture : public ::testing::Test {
 protected:
  struct RoomOptions {
    bool withSdk = false;          // an SDKManager node before the store
    std::string storeFields;       // more GameManager fields, appended: R"("timeSaveData": 5)"
    std::string nodesBeforeStore;  // scene nodes (JSON, comma-separated) before the store
    std::string nodes;             // scene nodes after the store and the camera
    std::string sceneName;         // defaults to the room key
  };

  void SetUp() override;
  void TearDown() override;
  // Fixtures built on this one register their own test components here (every engine).
  virtual void RegisterTestComponents(engine::ComponentRegistry& /*registry*/) {}

  // A new engine on the same folders: the game starting (again).
  void StartEngine();
  // The player closes the game: the quit event, then everything is torn down.
  void StopEngine();
  // The game dies: nothing more runs, the engine is only kept in memory until the test ends.
  void KillEngine();

  static RoomOptions WithSdk(std::string nodes = "");
  static RoomOptions WithNodes(std::string nodes);

  // Writes the room scene (store, then "Main Camera" at (0, 0, -20)) and loads it.
  GameManager& OpenRoom(const std::string& roomKey);
  GameManager& OpenRoom(const std::string& roomKey, const RoomOptions& options);
  // Loads a scene with nothing in it, closing the room.
  void LeaveRoom();
  // Frames of fixedDelta; asset loads started in a frame complete before the next one.
  void Frames(int count);
  void Advance(double seconds);
  // Frames until the room reports all objects loaded (at most 10).
  void UntilLoaded();

  engine::Engine& Eng() { return *engine_; }
  engine::Scene& ActiveScene();
  engine::PlainStore& Plain();
  engine::SecureStore& Secure();
  GameManager& Store();
  // Stores a room's records in the encrypted store and commits.
  void StoreRoom(const std::string& key, const RecordDictionary& room);
  // What a fresh open of the encrypted store reads: what was committed.
  std::optional<std::string> Committed(const std::string& key);
  RecordDictionary CommittedRoom(const std::string& key);
  // The live world object with this GUID in any loaded scene, or null.
  ObjectBase* Live(const std::string& guid);
  // Instantiates one of the fixture's templates into the active scene now.
  ObjectBase* Make(const std::string& templateKey, glm::vec3 position = glm::vec3(0.0f));
  void WriteTemplate(const std::string& key, const std::string& json) const;
  // Gives Bread and Character a drag component and a body without gravity, as movable objects
  // have; call before the room opens.
  void WriteMovableTemplates() const;

  float fixedDelta = 1.0f / 60.0f;
  testsupport::TempDir data;
  testsupport::TempDir assets;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::unique_ptr<engine::Engine>> killed_;
};

}  // namespace worldtest
