/*
 * Checks that world_reset::ResetWorld puts the rooms back to their seed records and clears where
 * characters stand, while settings and the looks of the player's characters stay. Room records and
 * cameras are in the secure store; character placements, looks and settings are in the plain one.
 * The tests first change that state, by moving records in an open room or writing keys, then reset
 * and compare the stored rooms with the seed assets. The harder case is a room still open during
 * the reset, since its autosave could bring old records back. The last test reaches the reset
 * through the map's dialog.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/WorldReset.h"
#include "game/world/GameManager.h"
#include "game/world/RecordDictionary.h"
#include "tests/game/scenes/FlowFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// On a parse error this records a test failure and returns an empty dictionary, so the caller can
// go on. The second argument only labels the message.
RecordDictionary Records(const std::string& text, const std::string& what) {
  auto read = RecordDictionary::FromJson(text, what);
  EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
  return read.ok() ? std::move(*read) : RecordDictionary{};
}

// Reads the records a room starts with from its text asset. The text is parsed before the handle
// is released, because it is read through that handle.
RecordDictionary Seed(engine::Engine& eng, int room) {
  const std::string key = "Data/GameRoom" + std::to_string(room);
  auto handle = eng.Assets().LoadNow<engine::TextAsset>(key);
  EXPECT_TRUE(handle.Ok()) << key;
  RecordDictionary seed = handle.Ok() ? Records(handle.Get()->text, key) : RecordDictionary{};
  eng.Assets().Release(handle);
  return seed;
}

// A missing key is recorded as a failure and gives an empty dictionary. An empty one could equal
// an empty seed, but the test has failed by then.
RecordDictionary Stored(FlowGame& game, int room) {
  const std::string key = "GameRoom" + std::to_string(room);
  const std::optional<std::string> text = game.Play().Secure().GetString(key);
  EXPECT_TRUE(text.has_value()) << key;
  return text ? Records(*text, key) : RecordDictionary{};
}

// The same things in the same places: what a room that opened and saved again writes (it may
// write its records in another order, with what it works out on opening).
bool SamePlaces(const RecordDictionary& stored, const RecordDictionary& seed) {
  // With equal sizes, finding each seed guid among the stored records also rules out extra ones,
  // so a single pass over the seed is enough.
  if (stored.Size() != seed.Size()) return false;
  for (const RecordDictionary::Entry& entry : seed) {
    const ObjectData* now = stored.Find(entry.guid);
    if (now == nullptr || now->localPosX != entry.record.localPosX || now->localPosY != entry.record.localPosY ||
        now->guidParent != entry.record.guidParent) {
      return false;
    }
  }
  return true;
}

// Opens a room and moves its first movable record one unit right; the autosave keeps it.
void MoveSomethingIn(FlowGame& game, const std::string& room) {
  game.Eng().Scenes().LoadScene(room);
  // A failed ASSERT returns from this helper only; the calling test goes on to its own checks.
  ASSERT_TRUE(game.RunUntil(
      [&] {
        const GameManager* store = GameManager::OpenIn(game.Eng());
        return store != nullptr && store->IsLoadedAllObject();
      },
      5.0));
  GameManager* store = GameManager::OpenIn(game.Eng());
  for (const RecordDictionary::Entry& entry : store->dictObjectData) {
    if (entry.record.isStaticObject) continue;
    ObjectData moved = entry.record;
    moved.localPosX += 1.0f;
    // Stores a changed copy and leaves the loop at once, so iteration does not continue over a
    // dictionary that was just written to.
    store->dictObjectData.Set(entry.guid, moved);
    break;
  }
  // Marks the records as changed so that the autosave in the next three seconds writes them.
  store->SetIsChangeData(true);
  game.Run(3.0);  // past the autosave
}

// What the player made, and what the world holds: the reset keeps the first and forgets the second.
void FillTheWorld(FlowGame& game) {
  engine::PlainStore& plain = game.Play().Plain();
  plain.SetString("Character5", "GameRoom1");  // a roster character standing in the house
  plain.SetString("CharacterGUID5", "5a1b");
  plain.SetString("SavedSkin_Character_5_Slot_0", "Hair3");  // its look
  plain.SetString("Character46", "GameRoom3");               // an id of a many-slot roster
  plain.SetString("CharacterGUID46", "46c");
  plain.SetString("SavedSkin_Character_104_Slot_0", "Shirt2");  // a restyled neighbour
  plain.SetString("SavedSkin_Character_104_Slot_14", "Hat1");
  plain.SetString("Character104", "GameRoom1");
  plain.SetString("CharacterGUID104", "104d");
  plain.SetString("SceneStay", "GameRoom2");
  plain.SetInt("PackFree", 1);
  plain.SetInt("Weather_DayNight", 1);
  plain.SetInt("Sound", 0);
  plain.SetInt("NewFloorGameRoom3", 1);
  // Written out now, so the restarted game finds these keys unless the reset removes them.
  ASSERT_TRUE(plain.Save());
}

TEST(WorldReset, EveryRoomGoesBackToItsSeedAndThePlayersOwnThingsStay) {
  testsupport::TempDir data;
  {
    FlowGame game(data.Path());
    MoveSomethingIn(game, "GameRoom1");
    MoveSomethingIn(game, "GameRoom3");
    // Without this the test could pass with nothing to undo, if the moves had not reached the
    // store.
    ASSERT_FALSE(SamePlaces(Stored(game, 1), Seed(game.Eng(), 1))) << "the moves were saved";
    ASSERT_FALSE(SamePlaces(Stored(game, 3), Seed(game.Eng(), 3)));
    ASSERT_TRUE(game.Play().Secure().HasKey("CameraRoom1"));
    FillTheWorld(game);
    // Leaves the room before the reset, so no open room writes its own version afterwards. That is
    // why the comparison below can be exact equality and not just SamePlaces.
    game.Eng().Scenes().LoadScene("SelectMap");
    game.Run(0.2);

    ASSERT_TRUE(world_reset::ResetWorld(game.Eng()));
    // Rooms 2 and 4 were not opened here, yet they must hold their seed records as well.
    for (int room = 1; room <= 4; ++room) {
      EXPECT_TRUE(Stored(game, room) == Seed(game.Eng(), room)) << "GameRoom" << room;
      EXPECT_FALSE(game.Play().Secure().HasKey("CameraRoom" + std::to_string(room)));
    }
  }
  // Nothing of the old rooms comes back after a restart.
  FlowGame again(data.Path());
  for (int room = 1; room <= 4; ++room) {
    EXPECT_TRUE(Stored(again, room) == Seed(again.Eng(), room)) << "GameRoom" << room << " after a restart";
  }
  const engine::PlainStore& plain = again.Play().Plain();
  for (const char* gone : {"Character5", "CharacterGUID5", "Character46", "CharacterGUID46", "Character104",
                           "CharacterGUID104", "SceneStay", "PackFree"}) {
    EXPECT_FALSE(plain.HasKey(gone)) << gone;
  }
  EXPECT_EQ(plain.GetString("SavedSkin_Character_104_Slot_0", "?"), "") << "the neighbour wears its own clothes";
  EXPECT_EQ(plain.GetString("SavedSkin_Character_104_Slot_14", "?"), "");
  EXPECT_EQ(plain.GetString("SavedSkin_Character_5_Slot_0"), "Hair3") << "the player's character keeps its look";
  EXPECT_EQ(plain.GetInt("Weather_DayNight"), 1);
  // The fallback is 1 and the stored value 0, so losing the key would fail here.
  EXPECT_EQ(plain.GetInt("Sound", 1), 0);
  EXPECT_EQ(plain.GetInt("NewFloorGameRoom3"), 1);
  EXPECT_FALSE(plain.HasKey("SavedSkin_Character_110_Slot_0")) << "a neighbour never restyled gets no keys";
}

TEST(WorldReset, ARoomOpenWhileTheWorldIsResetWritesNothingOld) {
  testsupport::TempDir data;
  {
    FlowGame game(data.Path());
    MoveSomethingIn(game, "GameRoom1");
    // A change still waiting for the autosave, and the reset comes before it.
    GameManager* store = GameManager::OpenIn(game.Eng());
    ASSERT_NE(store, nullptr);
    for (const RecordDictionary::Entry& entry : store->dictObjectData) {
      if (entry.record.isStaticObject) continue;
      ObjectData moved = entry.record;
      moved.localPosY += 0.5f;
      store->dictObjectData.Set(entry.guid, moved);
      break;
    }
    // No time runs between this and the reset, so the change is still unsaved when the world is
    // reset.
    store->SetIsChangeData(true);
    ASSERT_TRUE(world_reset::ResetWorld(game.Eng()));
    game.Run(3.0);  // past an autosave, and the room opened again
    EXPECT_EQ(game.Scene(), "GameRoom1");
    // The reopened room has saved by now and may have written its records in another order, so
    // places are compared and not whole dictionaries.
    EXPECT_TRUE(SamePlaces(Stored(game, 1), Seed(game.Eng(), 1))) << "the open room wrote its old records back";
    // Looked up again, because the pointer taken before the reset belongs to the room as it was
    // before it was reopened.
    ASSERT_NE(GameManager::OpenIn(game.Eng()), nullptr);
    EXPECT_FALSE(GameManager::OpenIn(game.Eng())->isOptionTestData) << "the reopened room saves again";
    game.Eng().Scenes().LoadScene("SelectMap");  // leaving flushes whatever the room holds
    game.Run(0.2);
    EXPECT_TRUE(SamePlaces(Stored(game, 1), Seed(game.Eng(), 1)));
  }
  FlowGame again(data.Path());
  EXPECT_TRUE(SamePlaces(Stored(again, 1), Seed(again.Eng(), 1)));
}

TEST(WorldReset, ClearsWhereEveryNeighbourStandsHoweverManyThereAre) {
  struct Case {
    int neighbourCount;
    int lastCleared;  // the highest neighbour id whose placement goes
  };
  // At least 100..120; more neighbours, more ids.
  const Case cases[] = {{0, 120}, {21, 120}, {30, 129}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.neighbourCount << " neighbours");
    testsupport::TempDir data;
    FlowGame game(data.Path(), "SelectMap");
    engine::PlainStore& plain = game.Play().Plain();
    // Places a character on both sides of each end of the range; for 30 neighbours the ids are 99,
    // 100, 129 and 130.
    for (int id : {99, 100, c.lastCleared, c.lastCleared + 1})
      plain.SetString("Character" + std::to_string(id), "GameRoom1");
    ASSERT_TRUE(world_reset::ResetWorld(game.Eng(), c.neighbourCount));
    // 99 lies below the neighbours but is cleared too, as placements of roster ids go as well.
    EXPECT_FALSE(plain.HasKey("Character99"));
    EXPECT_FALSE(plain.HasKey("Character100"));
    EXPECT_FALSE(plain.HasKey("Character" + std::to_string(c.lastCleared)));
    // The first id past the range keeps its placement, which shows that the clearing stops there.
    EXPECT_TRUE(plain.HasKey("Character" + std::to_string(c.lastCleared + 1)));
  }
}

TEST(WorldReset, TheDialogOnTheMapResetsOnConfirmAndCancelChangesNothing) {
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    testsupport::TempDir data;
    FlowGame game(data.Path(), "SelectMap");
    // Serves as the witness: the reset removes this key, so finding it afterwards means that no
    // reset ran.
    game.Play().Plain().SetString("SceneStay", "GameRoom2");
    ASSERT_TRUE(game.Tap("ButtonResetWorld"));
    // Gives the dialog time to come up before one of its buttons is tapped.
    game.Run(0.5);
    ASSERT_TRUE(game.Tap(confirm ? "ButtonResetConfirm" : "ButtonResetCancel"));
    game.Run(1.0);
    EXPECT_EQ(game.Play().Plain().HasKey("SceneStay"), !confirm);
    EXPECT_EQ(game.Eng().ActiveScene()->FindByName("ResetWorldCanvas"), nullptr) << "the dialog has gone";
    EXPECT_EQ(game.Scene(), "SelectMap");
  }
}

}  // namespace
