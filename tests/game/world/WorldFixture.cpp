/*
 * Builds a throwaway game world for tests: JSON templates and scenes go into one temporary folder,
 * saves into another, and a real engine runs on both. SetUp writes the templates before the engine
 * starts; OpenRoom then writes a scene around a GameManager and loads it, and the frame helpers
 * drive it. Because both folders outlive each engine, a test can stop or kill one, start the next
 * and see what survived. Reads of committed data open the store separately, so they don't depend
 * on the running engine's memory.
 */
#include "tests/game/world/WorldFixture.h"

#include "engine/EngineComponents.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/world/GameManager.h"
#include "game/world/SDKManager.h"
#include "game/world/WorldLinks.h"

namespace worldtest {
namespace {

// Shared by StartEngine and Committed: both must open the store with the same key, or data saved
// by one could not be read by the other.
const std::string kKeyHex(64, 'a');

// Both optional parts are pasted in raw, so each must begin with its own comma: kind 1 with `,
// "weight": 0.1` becomes `"objectID": 1, "weight": 0.1}}`.
std::string PlainTemplate(const std::string& name, int kind, const std::string& fields = "",
                          const std::string& moreComponents = "") {
  return R"({"format": 1, "root": {"name": ")" + name +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
           {"type": "ObjectBase", "fields": {"objectID": )" +
         std::to_string(kind) + fields + "}}" + moreComponents + "]}}";
}

// Only whether `slots` is empty matters; its text is never used. Any non-empty value adds the
// nodes Slot0 to Slot2 and the field that lists them, and those names must match.
std::string ContainerTemplate(const std::string& name, int kind, const std::string& type = "ObjectBase",
                              const std::string& slots = "") {
  std::string fixed;
  std::string slotNodes;
  if (!slots.empty()) {
    fixed = R"(, "listTranformFixedPosition": ["Slot0", "Slot1", "Slot2"])";
    slotNodes = R"(, {"name": "Slot0", "position": [-1, 0.5]}, {"name": "Slot1", "position": [0, 0.5]},
                   {"name": "Slot2", "position": [1, 0.5]})";
  }
  return R"({"format": 1, "root": {"name": ")" + name +
         R"(", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"},
           {"type": ")" + type + R"(", "fields": {"objectID": )" + std::to_string(kind) +
         R"(, "isHaveChildren": true, "capacityMax": 1, "trnContainChildren": "Contain")" + fixed + R"(}}],
         "children": [{"name": "Contain", "position": [0, 0.2]})" + slotNodes + "]}}";
}

// The component sits on the holder, yet its container path is spelled from below the template's
// root: HandL and HolderL give "HandL/HolderL/Contain". Nesting a slot deeper would need a longer
// path.
std::string HolderNode(const std::string& slot, const std::string& holder, int role) {
  return R"({"name": ")" + slot + R"(", "children": [{"name": ")" + holder +
         R"(", "components": [{"type": "ObjectBase", "fields": {"objectID": 0, "indexHandCharacter": )" +
         std::to_string(role) + R"(, "isHaveChildren": true, "trnContainChildren": ")" + slot + "/" + holder +
         R"(/Contain"}}], "children": [{"name": "Contain"}]}]})";
}

// The holders take indexHandCharacter 0, 1 and 3 because the character itself has 2.
std::string CharacterTemplate(const std::string& moreComponents = "") {
  return R"({"format": 1, "root": {"name": "Character", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "CharacterObject", "fields": {"objectID": 600, "indexHandCharacter": 2}})" +
         moreComponents + R"(],
      "children": [{"name": "Body"}, )" +
         HolderNode("HandL", "HolderL", 0) + ", " + HolderNode("HandR", "HolderR", 1) + ", " +
         HolderNode("Head", "HolderHead", 3) + "]}}";
}

// A body without gravity: a thrown object keeps the velocity its push gave it.
const std::string kDragComponents = R"(, {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "freezeRotation": true}},
    {"type": "DragAndDrop2D", "fields": {"fixedPositionWhenStart": false}})";

}  // namespace

// The base class wakes first, so the object is set up before it goes. Destroying the node rather
// than the component takes the children along.
void VanishingBox::OnAwake() {
  ObjectBase::OnAwake();
  engine::Destroy(&node());
}

ObjectData Record(ObjectID::ID kind, float x, float y, std::string parent, std::string guid) {
  ObjectData r;
  r.objectID = kind;
  r.guidObject = guid.empty() ? engine::NewGuid() : std::move(guid);
  r.guidParent = std::move(parent);
  r.localPosX = x;
  r.localPosY = y;
  return r;
}

// The key is both the file name and the name Make asks for, so writing a key again replaces that
// template.
void WorldFixture::WriteTemplate(const std::string& key, const std::string& json) const {
  assets.Write("templates/" + key + ".json", json);
}

void WorldFixture::SetUp() {
  WriteTemplate("Toothbrush", PlainTemplate("Toothbrush", 1, R"(, "weight": 0.1)"));
  WriteTemplate("Bread", PlainTemplate("Bread", 423, R"(, "isFood": true)"));
  WriteTemplate("BrushCup", ContainerTemplate("BrushCup", 4));
  WriteTemplate("Bookshelves", ContainerTemplate("Bookshelves", 101, "ObjectBase", "three"));
  WriteTemplate("LunarBigBoxGiftFree", ContainerTemplate("LunarBigBoxGiftFree", 821, "VanishingBox"));
  WriteTemplate("StudyDeskLamp", R"({"format": 1, "root": {"name": "StudyDeskLamp", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "TestLamp", "fields": {"objectID": 112, "isHaveStateOnOff": true}}]}})");
  WriteTemplate("Character", CharacterTemplate());
  assets.Write("scenes/Empty.json", R"({"format": 1, "nodes": []})");
  StartEngine();
}

// Rewrites both files whole, with the same kinds 423 and 600, so records of those kinds still fit.
// It has to run after SetUp, which writes the plain versions.
void WorldFixture::WriteMovableTemplates() const {
  WriteTemplate("Bread", PlainTemplate("Bread", 423, R"(, "isFood": true)", kDragComponents));
  WriteTemplate("Character", CharacterTemplate(kDragComponents));
}

// The current engine is the newest, so it goes first: with A and then B killed and C running, the
// order is C, B, A.
void WorldFixture::TearDown() {
  engine_.reset();
  // Newest first, as engines nest.
  while (!killed_.empty()) killed_.pop_back();
  engine::Log::SetEnabled(true);
}

void WorldFixture::StartEngine() {
  engine_.reset();  // engines nest: the old one goes before the new one is made
  engine::EngineConfig config;
  config.fixedDelta = fixedDelta;
  engine_ = std::make_unique<engine::Engine>(config);
  engine_->SetAssetRoot(assets.Path());
  // Seeded on every start, so a restarted engine draws the same random sequence as the first.
  engine::Random::Seed(1);
  auto opened = engine_->Module<engine::Preferences>().Open(data.Path(), engine::KeySource::FromHex(kKeyHex));
  // A failed assertion leaves only this function: the component types below stay unregistered, and
  // a test that called it directly runs on.
  ASSERT_TRUE(opened.ok()) << opened.error();
  engine::ComponentRegistry& registry = engine_->Scenes().Registry();
  engine::RegisterEngineComponents(registry);
  RegisterGameComponents(registry);
  registry.Register<TestLamp>("TestLamp");
  registry.Register<VanishingBox>("VanishingBox");
  RegisterTestComponents(registry);
}

// Quit is sent while the scenes still exist, so components can react to it before they are torn
// down. Afterwards there is no engine until StartEngine.
void WorldFixture::StopEngine() {
  engine_->NotifyApplication(engine::ApplicationEvent::Quit);
  engine_.reset();
}

void WorldFixture::KillEngine() {
  // Completed loads are harmless; in-flight ones would outlive nothing that matters here.
  engine_->Assets().WaitAll();
  // Killed once the saves it asked for are on disk: kills in the middle of one are the crash
  // test's business.
  if (engine::Preferences* prefs = engine_->FindModule<engine::Preferences>(); prefs != nullptr && prefs->IsOpen()) {
    prefs->Secure().WaitForSaves();
  }
  // No quit event and no destructor runs here, so nothing is saved on the way out. The move leaves
  // engine_ null, and the next StartEngine nests its engine inside this one.
  killed_.push_back(std::move(engine_));
}

WorldFixture::RoomOptions WorldFixture::WithSdk(std::string nodes) {
  RoomOptions options;
  options.withSdk = true;
  options.nodes = std::move(nodes);
  return options;
}

WorldFixture::RoomOptions WorldFixture::WithNodes(std::string nodes) {
  RoomOptions options;
  options.nodes = std::move(nodes);
  return options;
}

GameManager& WorldFixture::OpenRoom(const std::string& roomKey) { return OpenRoom(roomKey, RoomOptions()); }

// The option strings carry no leading or trailing comma, since the joins add them. Node order is
// SDKManager, nodesBeforeStore, GameManager, camera, nodes. The room key names the save data and
// the scene name only the file, so two scenes can share one save. The returned store belongs to
// the loaded scene; don't keep it past a reload.
GameManager& WorldFixture::OpenRoom(const std::string& roomKey, const RoomOptions& options) {
  const std::string scene = options.sceneName.empty() ? roomKey : options.sceneName;
  std::string nodes;
  if (options.withSdk) nodes += R"({"name": "SDKManager", "components": [{"type": "SDKManager"}]}, )";
  if (!options.nodesBeforeStore.empty()) nodes += options.nodesBeforeStore + ", ";
  nodes += R"({"name": "GameManager", "components": [{"type": "GameManager", "fields": {"saveDataKey": ")" + roomKey +
           R"(", "saveCameraPos": "Camera)" + roomKey + R"(", "timeSaveData": 2, "refCharacter": "Character",
             "cameraMain": {"node": "Main Camera", "component": "Camera"},
             "posStartCamera": [3, 1, -20], "posStartObjectSpawn": [4, -4, 0])";
  if (!options.storeFields.empty()) nodes += ", " + options.storeFields;
  nodes += R"(}}]}, {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera"}]})";
  if (!options.nodes.empty()) nodes += ", " + options.nodes;
  assets.Write("scenes/" + scene + ".json", R"({"format": 1, "nodes": [)" + nodes + "]}");
  auto op = engine_->Scenes().LoadScene(scene);
  EXPECT_TRUE(op.Ok()) << op.Error();
  return Store();
}

void WorldFixture::LeaveRoom() { EXPECT_TRUE(engine_->Scenes().LoadScene("Empty").Ok()); }

// Waiting comes before each frame, so loads started in the last frame may still be pending on
// return.
void WorldFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    engine_->Assets().WaitAll();
    engine_->Frame();
  }
}

// Runs whole frames, so it can overshoot: 0.02 s at 1/60 s takes two. The 1e-9 tolerance keeps a
// rounding error from costing an extra frame.
void WorldFixture::Advance(double seconds) {
  const double end = engine_->GetTime().time + seconds;
  while (engine_->GetTime().time + 1e-9 < end) Frames(1);
}

void WorldFixture::UntilLoaded() {
  for (int i = 0; i < 10 && !Store().IsLoadedAllObject(); ++i) Frames(1);
  ASSERT_TRUE(Store().IsLoadedAllObject());
}

engine::Scene& WorldFixture::ActiveScene() { return *engine_->ActiveScene(); }

engine::PlainStore& WorldFixture::Plain() { return engine_->Module<engine::Preferences>().Plain(); }

engine::SecureStore& WorldFixture::Secure() { return engine_->Module<engine::Preferences>().Secure(); }

GameManager& WorldFixture::Store() {
  GameManager* store = GameManager::OpenIn(*engine_);
  EXPECT_NE(store, nullptr);
  return *store;
}

// Use the same key as OpenRoom's room key, because the GameManager gets that as its saveDataKey.
void WorldFixture::StoreRoom(const std::string& key, const RecordDictionary& room) {
  Secure().SetString(key, room.ToJson());
  ASSERT_TRUE(Secure().Save().ok());
}

std::optional<std::string> WorldFixture::Committed(const std::string& key) {
  // The room commits on its save thread: what it asked to write so far is on disk first.
  if (engine_ != nullptr) {
    if (engine::Preferences* prefs = engine_->FindModule<engine::Preferences>(); prefs != nullptr && prefs->IsOpen()) {
      prefs->Secure().WaitForSaves();
    }
  }
  // A second store on the same folder sees only what reached the disk, not values merely set in
  // the running one. It also works with no engine at all.
  auto fresh = engine::SecureStore::Open(data.Path(), engine::KeySource::FromHex(kKeyHex));
  EXPECT_TRUE(fresh.ok());
  if (!fresh) return std::nullopt;
  return (*fresh)->GetString(key);
}

// A missing key gives an empty room without failing the test, while unreadable text fails it. Use
// Committed to tell a missing room from an empty one.
RecordDictionary WorldFixture::CommittedRoom(const std::string& key) {
  const std::optional<std::string> text = Committed(key);
  if (!text) return {};
  auto room = RecordDictionary::FromJson(*text, key);
  EXPECT_TRUE(room.ok());
  return room ? *room : RecordDictionary{};
}

ObjectBase* WorldFixture::Live(const std::string& guid) {
  for (const auto& scene : engine_->LoadedScenes()) {
    for (ObjectBase* object : scene->FindComponents<ObjectBase>(/*includeInactive=*/true)) {
      // Objects marked for destruction can still be in the scene, so they are skipped and the
      // search goes on to a live one with the same GUID.
      if (object->GuidObject() == guid && !object->IsMarkedForDestroy()) return object;
    }
  }
  return nullptr;
}

// The position is set after instantiation, so code that runs during it sees the template's own
// position. Returns null if instantiation fails or the root has no ObjectBase.
ObjectBase* WorldFixture::Make(const std::string& templateKey, glm::vec3 position) {
  auto made = engine_->Scenes().InstantiateNow(templateKey, ActiveScene());
  EXPECT_TRUE(made.ok()) << made.error();
  if (!made) return nullptr;
  (*made)->SetLocalPosition(position);
  return (*made)->GetComponent<ObjectBase>();
}

}  // namespace worldtest
