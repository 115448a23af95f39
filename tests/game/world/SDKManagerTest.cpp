/*
 * Checks how the shipped rooms and packs reach the player's stores. SetUp writes four seeds, two
 * pack files and a start scene into the test's asset folder; loading that scene brings in the
 * manager, after which the rooms are in the encrypted store and the flags in the plain one. The
 * storage tests read both back, or start the engine again on the same data to play a later run.
 * The last tests cover the single instance, presses over the interface and the particle burst.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/world/GameManager.h"
#include "game/world/SDKManager.h"
#include "tests/game/world/WorldFixture.h"

namespace {

using ID = ObjectID::ID;
using worldtest::Record;

class SDKManagerTest : public worldtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Room numbers start at 1, so seeds[0] stays empty. Each seed holds one record whose localPosX
    // is the room number, so no two seeds are alike.
    for (int i = 1; i <= 4; ++i) {
      // Pretty-printed on purpose: seeds are stored as they are shipped.
      seeds[i] = "{\n  \"" + Record(ID::Toothbrush, 0, 0).guidObject +
                 "\": {\"objectID\": 1, \"localPosX\": " + std::to_string(i) + "}\n}\n";
      assets.Write("Data/GameRoom" + std::to_string(i) + ".json", seeds[i]);
    }
    packFree = Record(ID::Lantern1, 35.2f, -3.6f);
    packFree2 = Record(ID::LuckyMoney, 36.0f, -4.3f);
    packPremium = Record(ID::PeachTree, 37.6f, -3.7f);
    RecordDictionary free;
    free.Set(packFree.guidObject, packFree);
    free.Set(packFree2.guidObject, packFree2);
    assets.Write("Data/PackFree.json", free.ToJson());
    RecordDictionary premium;
    premium.Set(packPremium.guidObject, packPremium);
    assets.Write("Data/PackPremium.json", premium.ToJson());
    // The emitter is given as a node path, SDKManager/Puff. The key is spelled effectDissapear
    // while the C++ member is effectDisappear; the effect test gets a null emitter if the key
    // stops matching. That test also counts the 4 particles of burstCount.
    assets.Write("scenes/Start.json", R"({"format": 1, "nodes": [{"name": "SDKManager",
        "components": [{"type": "SDKManager", "fields": {"effectDissapear": "SDKManager/Puff"}}],
        "children": [{"name": "Puff", "components": [{"type": "ParticleEmitter", "fields": {"burstCount": 4}}]}]}]})");
  }

  // May be called again inside a test: the data folder stays, so the second call plays the next
  // run of the game. A failed ASSERT leaves only this helper, not the test that called it.
  void StartEngineWithSdk() {
    StartEngine();
    ASSERT_TRUE(Eng().Scenes().LoadScene("Start").Ok());
    ASSERT_NE(SDKManager::OpenIn(Eng()), nullptr);
  }

  // Opens the plain store afresh from the data folder, so the answer is what was written out and
  // not what a running engine holds in memory. A missing key gives nullopt, which is different
  // from a flag stored as 0.
  std::optional<std::int32_t> CommittedFlag(const std::string& key) {
    auto plain = engine::PlainStore::Open(data.Path());
    EXPECT_TRUE(plain.ok());
    if (!plain || !(*plain)->HasKey(key)) return std::nullopt;
    return (*plain)->GetInt(key);
  }

  // Replaces the whole room, so the seeded record is gone and the room holds just these records,
  // in the order given.
  void StoreFirstRoom(std::initializer_list<ObjectData> records) {
    RecordDictionary room;
    for (const ObjectData& r : records) room.Set(r.guidObject, r);
    StoreRoom("GameRoom1", room);
  }

  std::string seeds[5];
  ObjectData packFree, packFree2, packPremium;
};

TEST_F(SDKManagerTest, TheRoomsAreSeededOnceOnTheFirstRun) {
  StartEngineWithSdk();
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Committed("GameRoom" + std::to_string(i)), seeds[i]) << "stored as shipped";
  }
  EXPECT_EQ(CommittedFlag("FirstLoad"), 1);

  Secure().SetString("GameRoom2", "played");
  ASSERT_TRUE(Secure().Save().ok());
  StartEngineWithSdk();
  EXPECT_EQ(Committed("GameRoom2"), "played");
}

TEST_F(SDKManagerTest, SeedingFinishesWhatAnInterruptedFirstRunLeft) {
  // A first run that stopped after storing one room, before the flag.
  Secure().SetString("GameRoom2", "played");
  ASSERT_TRUE(Secure().Save().ok());
  // The state under test: one room is there, the flag is not. The start has to fill the gaps
  // around room 2.
  ASSERT_FALSE(CommittedFlag("FirstLoad").has_value());
  StartEngineWithSdk();
  EXPECT_EQ(Committed("GameRoom2"), "played");
  EXPECT_EQ(Committed("GameRoom1"), seeds[1]);
  EXPECT_EQ(Committed("GameRoom4"), seeds[4]);
  EXPECT_EQ(CommittedFlag("FirstLoad"), 1);
}

TEST_F(SDKManagerTest, ANewEncryptedStoreAfterTheFirstRunIsSeededAgain) {
  // secure.db lost (or salvaged empty) while the plain store says the rooms were seeded: every
  // room would open empty for good.
  StartEngineWithSdk();
  Secure().SetString("GameRoom2", "played");
  ASSERT_TRUE(Secure().Save().ok());
  // FirstLoad is still 1 here, so the flag alone would say there is nothing to do; the missing
  // keys have to be noticed. GameRoom2 stays, to tell filling the gaps from seeding everything
  // over again.
  for (const char* room : {"GameRoom1", "GameRoom3", "GameRoom4"}) Secure().DeleteKey(room);
  ASSERT_TRUE(Secure().Save().ok());
  engine::LogCapture log;
  StartEngineWithSdk();
  EXPECT_TRUE(log.Contains("WORLD: the encrypted store lacks rooms that were seeded before; they are seeded again"));
  EXPECT_EQ(Committed("GameRoom1"), seeds[1]);
  EXPECT_EQ(Committed("GameRoom2"), "played") << "what is there is kept";
  EXPECT_EQ(Committed("GameRoom4"), seeds[4]);
  EXPECT_EQ(CommittedFlag("FirstLoad"), 1);
}

TEST_F(SDKManagerTest, AMissingSeedLeavesTheFlagForALaterStart) {
  // One missing seed does not hold up the others: room 1 is stored, and the unset flag makes the
  // next start look again.
  std::filesystem::remove(assets.Path() / "Data/GameRoom3.json");
  engine::LogCapture log;
  StartEngineWithSdk();
  EXPECT_TRUE(log.Contains("WORLD: no seed Data/GameRoom3; it is stored on a later start"));
  EXPECT_EQ(Committed("GameRoom1"), seeds[1]);
  EXPECT_FALSE(Committed("GameRoom3").has_value());
  EXPECT_FALSE(CommittedFlag("FirstLoad").has_value());

  assets.Write("Data/GameRoom3.json", seeds[3]);
  StartEngineWithSdk();
  EXPECT_EQ(Committed("GameRoom3"), seeds[3]);
  EXPECT_EQ(CommittedFlag("FirstLoad"), 1);
}

TEST_F(SDKManagerTest, EachPackIsMergedOnceIntoTheFirstRoom) {
  const ObjectData mine = Record(ID::Ball, 36, -4);
  const struct {
    const char* name;
    std::function<bool(SDKManager&)> take;
    const char* flag;
    std::vector<const ObjectData*> records;
  } packs[] = {
      {"free", [](SDKManager& s) { return s.GetLunarPackFree(); }, "PackFree", {&packFree, &packFree2}},
      {"premium", [](SDKManager& s) { return s.GetLunarPremium(); }, "PackPremium", {&packPremium}},
  };
  StartEngineWithSdk();
  StoreFirstRoom({mine});
  // Grows from pack to pack, because the second pack goes into the room that already has the
  // first: 1 record, then 1 + 2 = 3, then 3 + 1 = 4, with the player's own in front.
  std::vector<std::string> expected{mine.guidObject};
  for (const auto& pack : packs) {
    SCOPED_TRACE(pack.name);
    EXPECT_TRUE(pack.take(*SDKManager::OpenIn(Eng())));
    for (const ObjectData* r : pack.records) expected.push_back(r->guidObject);
    const RecordDictionary room = CommittedRoom("GameRoom1");
    std::vector<std::string> order;
    for (const auto& e : room) order.push_back(e.guid);
    EXPECT_EQ(order, expected);
    for (const ObjectData* r : pack.records) EXPECT_EQ(*room.Find(r->guidObject), *r);
    EXPECT_EQ(CommittedFlag(pack.flag), 1);

    const std::optional<std::string> before = Committed("GameRoom1");
    EXPECT_FALSE(pack.take(*SDKManager::OpenIn(Eng()))) << "a pack is taken once";
    EXPECT_EQ(Committed("GameRoom1"), before);
  }
}

TEST_F(SDKManagerTest, APackRecordTheRoomHasAlreadyIsSkippedNotThePack) {
  StartEngineWithSdk();
  ObjectData moved = packFree;  // merged by a run that died before its flag, then moved by the player
  moved.localPosX = 30;
  StoreFirstRoom({moved});
  engine::LogCapture log;
  EXPECT_TRUE(SDKManager::OpenIn(Eng())->GetLunarPackFree());
  const RecordDictionary room = CommittedRoom("GameRoom1");
  // The moved record and packFree2; the seeded one went when StoreFirstRoom replaced the room.
  EXPECT_EQ(room.Size(), 2u);
  EXPECT_EQ(room.Find(packFree.guidObject)->localPosX, 30.0f) << "the room's own record stays";
  EXPECT_EQ(*room.Find(packFree2.guidObject), packFree2);
  EXPECT_TRUE(log.Contains("WORLD: " + packFree.guidObject + " of Data/PackFree is in GameRoom1 already"));
  EXPECT_EQ(CommittedFlag("PackFree"), 1);
}

TEST_F(SDKManagerTest, AnUnreadableFirstRoomLeavesThePackForLater) {
  StartEngineWithSdk();
  // A JSON array cut off in the middle, so no records can be read from it. The text must stay as
  // it is, and the flag unset, so that the pack can still be taken.
  Secure().SetString("GameRoom1", "[1, 2");
  ASSERT_TRUE(Secure().Save().ok());
  EXPECT_FALSE(SDKManager::OpenIn(Eng())->GetLunarPackFree());
  EXPECT_EQ(Committed("GameRoom1"), "[1, 2");
  EXPECT_FALSE(CommittedFlag("PackFree").has_value());
}

TEST_F(SDKManagerTest, AResetRoomTakesThePackAgain) {
  StartEngineWithSdk();
  ASSERT_TRUE(SDKManager::OpenIn(Eng())->GetLunarPackFree());
  // The pack's flag goes together with the room. If PackFree stayed set, the pack would count as
  // taken and the fresh room would never get its records.
  for (const char* key : {"PackFree", "FirstLoad"}) Plain().DeleteKey(key);
  ASSERT_TRUE(Plain().Save().ok());
  Secure().DeleteKey("GameRoom1");
  ASSERT_TRUE(Secure().Save().ok());

  StartEngineWithSdk();
  EXPECT_EQ(Committed("GameRoom1"), seeds[1]);
  EXPECT_TRUE(SDKManager::OpenIn(Eng())->GetLunarPackFree());
  EXPECT_TRUE(CommittedRoom("GameRoom1").Contains(packFree.guidObject));
  EXPECT_EQ(CommittedRoom("GameRoom1").Size(), 3u);
}

TEST_F(SDKManagerTest, WithTheFirstRoomOpenThePackGoesIntoItsLiveRecords) {
  GameManager& store = OpenRoom("GameRoom1", WithSdk());  // seeds, then opens the seeded room
  UntilLoaded();
  ASSERT_EQ(store.dictObjectData.Size(), 1u);
  EXPECT_TRUE(SDKManager::OpenIn(Eng())->GetLunarPackFree());
  // The open room and its stored copy must both gain the two records: 1 + 2 = 3.
  EXPECT_EQ(store.dictObjectData.Size(), 3u);
  EXPECT_TRUE(store.IsChangeData()) << "or the next autosave would write the pack away";
  EXPECT_EQ(CommittedRoom("GameRoom1").Size(), 3u);
}

TEST_F(SDKManagerTest, OneInstanceLivesForTheWholeRun) {
  // Switched on first, so that finding it off below shows that starting with the manager turned it
  // off.
  engine::Log::SetEnabled(true);
  StartEngineWithSdk();
  SDKManager* first = SDKManager::OpenIn(Eng());
  EXPECT_FALSE(engine::Log::IsEnabled()) << "players see no log";
  EXPECT_EQ(first->node().GetScene(), &Eng().PersistentScene());

  ASSERT_TRUE(Eng().Scenes().LoadScene("Start").Ok());  // a scene that brings its own copy
  EXPECT_EQ(SDKManager::OpenIn(Eng()), first);
  Frames(1);
  int instances = 0;
  for (const auto& scene : Eng().LoadedScenes())
    instances += static_cast<int>(scene->FindComponents<SDKManager>().size());
  EXPECT_EQ(instances, 1);
  EXPECT_EQ(SDKManager::OpenIn(Eng()), first);
}

TEST_F(SDKManagerTest, APressOverTheInterfaceCountsOnlyInTheFrameItWentDown) {
  StartEngineWithSdk();
  EXPECT_FALSE(IsPressOverInterface(Eng())) << "no input at all";
  auto& input = Eng().Module<engine::Input>();
  // Captured by reference, so setting it to false further down changes the hit test's answer
  // without registering a new one.
  bool overInterface = true;
  input.SetInterfaceHitTest([&](glm::vec2) { return overInterface; });
  Frames(1);
  EXPECT_FALSE(IsPressOverInterface(Eng())) << "no touch";

  input.Push({engine::RawTouchType::Down, 0, {100.0f, 100.0f}});
  Frames(1);
  EXPECT_TRUE(IsPressOverInterface(Eng()));
  Frames(1);
  EXPECT_FALSE(IsPressOverInterface(Eng())) << "only in the frame it began";
  // The finger is lifted and frames run, so the next Down with the same id 0 is a new press.
  input.Push({engine::RawTouchType::Up, 0, {100.0f, 100.0f}});
  Frames(2);

  overInterface = false;
  input.Push({engine::RawTouchType::Down, 0, {100.0f, 100.0f}});
  Frames(1);
  EXPECT_FALSE(IsPressOverInterface(Eng()));
}

TEST_F(SDKManagerTest, TheAppearEffectPlaysWhereItIsAsked) {
  StartEngineWithSdk();
  engine::ParticleEmitter* puff = SDKManager::OpenIn(Eng())->effectDisappear.Get();
  ASSERT_NE(puff, nullptr);
  EXPECT_FALSE(puff->IsPlaying());
  SDKManager::OpenIn(Eng())->AppearEffect({4.0f, -2.0f, 0.0f});
  EXPECT_EQ(puff->node().Position(), glm::vec3(4.0f, -2.0f, 0.0f));
  ASSERT_EQ(puff->Particles().size(), 4u);
  for (const auto& particle : puff->Particles()) {
    EXPECT_EQ(glm::vec2(particle.position), glm::vec2(4.0f, -2.0f)) << "the burst leaves from there";
  }
}

}  // namespace
