// The touch monkey plays the shipped first house for many frames and checks the room's rules
// after every one of them. PLUMVALE_MONKEY_SEED and PLUMVALE_MONKEY_FRAMES choose the game; a
// failure prints both, with the gestures that led to it, so that it can be played again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/save/SecureStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Game.h"
#include "game/creator/SceneSocialControl.h"
#include "game/interaction/CheckObjectDrag.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/scenes/DoorMainController.h"
#include "game/world/GameManager.h"
#include "game/world/ObjectBase.h"
#include "game/world/RecordDictionary.h"
#include "tests/game/monkey/RoomInvariants.h"
#include "tests/game/monkey/TouchMonkey.h"
#include "tests/support/TestSupport.h"

namespace {

using monkey::RoomInvariants;
using monkey::TouchMonkey;

const std::string kKeyHex(64, 'd');
constexpr std::uint32_t kDefaultSeed = 1729;
#ifndef PLUMVALE_MONKEY_DEFAULT_FRAMES
#define PLUMVALE_MONKEY_DEFAULT_FRAMES 20000
#endif

std::int64_t FromEnvironment(const char* name, std::int64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == nullptr || *end != '\0' || value < 0) {
    ADD_FAILURE() << name << "='" << text << "' is not a number of 0 or more; using " << fallback;
    return fallback;
  }
  return value;
}

// The game as a player starts it: the first house on a data folder of its own, headless, at a
// fixed step.
class House {
 public:
  // Starts (or starts again) the game and waits until the room has loaded; false if it never does.
  bool Open(std::uint32_t seed, const std::string& room = "GameRoom1") {
    GameOptions options;
    options.assetDir = testsupport::SourceAssets();
    options.dataDir = data_.Path();
    options.secureKeyHex = kKeyHex;
    options.seed = seed;
    options.firstScene = room;  // the monkey plays the house itself
    auto made = Game::Create(options);
    if (!made) {
      ADD_FAILURE() << made.error();
      return false;
    }
    game_ = std::move(*made);
    if (auto started = game_->Start(); !started) {
      ADD_FAILURE() << started.error();
      return false;
    }
    return SettleIntoRoom();
  }
  // After a scene change too: waits until the room has loaded and takes its interface away.
  bool SettleIntoRoom() {
    for (int frame = 0; frame < 600 && !game_->IsRoomLoaded(); ++frame) game_->Frame();
    // The monkey plays the room, its emote ring and contact list, not the buttons that leave the
    // room (a room may carry more than one interface root).
    engine::Scene* scene = game_->GetEngine().ActiveScene();
    for (const auto& root : scene->Roots()) {
      if (root->Name() != "Canvas") continue;
      for (const char* way : {"RoomUI/ButtonBack", "RoomUI/ButtonCustomize", "ButtonHideUI"}) {
        if (engine::Node* out = root->Find(way)) engine::Destroy(out);
      }
    }
    if (auto* contacts = scene->FindComponent<ContactControl_View>(true)) contacts->openCreator = {};
    // Unless the play follows the floors, the stairs lead nowhere: a door that opens no scene
    // refuses a tap and a character alike, and the play stays in the room it checks.
    if (!stairsLead_) {
      for (DoorMainController* door : scene->FindComponents<DoorMainController>(true)) door->sceneName.clear();
    }
    game_->Frame();
    return game_->IsRoomLoaded();
  }
  void SetStairsLead(bool lead) { stairsLead_ = lead; }
  // The player closes the game: its closing hooks run and everything is torn down.
  void Close() { game_.reset(); }

  Game& Play() { return *game_; }
  engine::Engine& Eng() { return game_->GetEngine(); }
  GameManager& Store() { return *GameManager::OpenIn(Eng()); }
  // What a fresh open of the encrypted store reads for the first house.
  std::optional<RecordDictionary> StoredRoom(const std::string& key = "GameRoom1") const {
    auto store = engine::SecureStore::Open(data_.Path(), engine::KeySource::FromHex(kKeyHex));
    if (!store) return std::nullopt;
    const std::optional<std::string> text = (*store)->GetString(key);
    if (!text) return std::nullopt;
    auto room = RecordDictionary::FromJson(*text, key);
    if (!room) return std::nullopt;
    return std::move(*room);
  }

 private:
  testsupport::TempDir data_;
  std::unique_ptr<Game> game_;
  bool stairsLead_ = false;
};

class MonkeyGame {
 public:
  MonkeyGame(std::uint32_t seed, std::int64_t frames, bool followFloors = false)
      : seed_(seed), frames_(frames), followFloors_(followFloors), monkey_(seed) {
    monkey_.SetTakesStairs(followFloors);
  }

  // Plays the frames, checking the rules after each; then lets every gesture end and everything
  // come to rest. The first broken rule ends the game.
  std::optional<std::string> Play(House& house) {
    std::optional<RoomInvariants> checks(std::in_place, house.Eng());
    RoomInvariants* rules = &*checks;
    if (auto broken = rules->Check()) return At(0, *broken);
    // The room open now, by its key: a new store may take the old one's memory.
    const auto openRoom = [&house] {
      const GameManager* open = GameManager::OpenIn(house.Eng());
      return open == nullptr ? std::string() : open->saveDataKey;
    };
    std::string room = openRoom();
    for (std::int64_t frame = 1; frame <= frames_; ++frame) {
      monkey_.BeforeFrame(house.Play(), frame);
      house.Play().Frame();
      if (followFloors_ && openRoom() != room) {
        // A character took the stairs, and the player with it: the rules hold in the next room.
        if (!house.SettleIntoRoom()) {
          const engine::Scene* open = house.Eng().ActiveScene();
          return At(frame, "the next floor did not load; the open scene is " +
                               (open != nullptr ? open->Name() : std::string("none")));
        }
        room = openRoom();
        ++floorChanges_;
        checks.emplace(house.Eng());
        rules = &*checks;
      }
      if (auto broken = rules->Check()) return At(frame, *broken);
      if (SomethingIsCarried(house.Eng())) ++carriedFrames_;
    }
    RoomInvariants& settledRules = *rules;
    engine::ScriptedInput& script = *house.Play().Script();
    std::int64_t frame = frames_;
    for (int i = 0; i < 600 && script.IsBusy(); ++i) {
      house.Play().Frame();
      if (auto broken = settledRules.Check()) return At(++frame, *broken);
    }
    for (int i = 0; i < 1200 && !settledRules.IsSettled(); ++i) {
      house.Play().Frame();
      if (auto broken = settledRules.Check()) return At(++frame, *broken);
    }
    if (script.IsBusy() || !settledRules.IsSettled())
      return At(frame, "the room is still moving 30 s after play ended:" + StillMoving(house.Eng()));
    if (auto broken = settledRules.CheckSettled()) return At(frame, *broken);
    return std::nullopt;
  }

  // The failure line: the seed and frame, how to play it again (frames after the end of play
  // come back with the same count of frames) and the gestures that led to it.
  std::string At(std::int64_t frame, const std::string& broken) const {
    std::ostringstream s;
    s << "touch monkey, seed " << seed_ << ", frame " << frame << (frame > frames_ ? " (after play ended)" : "") << ": "
      << broken << "\n  replay: PLUMVALE_MONKEY_SEED=" << seed_
      << " PLUMVALE_MONKEY_FRAMES=" << std::clamp<std::int64_t>(frame, 1, std::max<std::int64_t>(frames_, 1))
      << " plumvale_monkey_tests --gtest_filter=" << TestName() << "\n"
      << "  the last gestures:\n";
    for (const std::string& line : monkey_.Recent()) s << "    " << line << '\n';
    return s.str();
  }

  // The test playing, so that the replay line plays the same floors.
  static std::string TestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return "TouchMonkey.PlaysTheFirstHouseWithoutBreakingItsRules";
    return std::string(test->test_suite_name()) + "." + test->name();
  }

  const TouchMonkey& Monkey() const { return monkey_; }
  // Frames of play in which a finger carried something.
  std::int64_t CarriedFrames() const { return carriedFrames_; }
  // How often play moved to the other floor.
  int FloorChanges() const { return floorChanges_; }

 private:
  // What keeps the room from coming to rest, and how: the place to start looking.
  static std::string StillMoving(engine::Engine& engine) {
    std::ostringstream s;
    for (const ObjectBase* object : RoomInvariants::LiveObjects(engine)) {
      const DragAndDrop2D* drag = object->dragAndDrop;
      if (drag == nullptr || !RoomInvariants::IsMoving(*object)) continue;
      const glm::vec3 at = object->node().Position();
      s << ' ' << RoomInvariants::Describe(*object) << " at (" << at.x << ", " << at.y << ")"
        << (drag->IsDragging() ? " carried" : "") << (drag->IsDropping() ? " falling" : "") << ';';
    }
    return s.str();
  }
  static bool SomethingIsCarried(engine::Engine& engine) {
    for (const ObjectBase* object : RoomInvariants::LiveObjects(engine)) {
      if (object->dragAndDrop != nullptr && object->dragAndDrop->IsDragging()) return true;
    }
    return false;
  }

  std::uint32_t seed_;
  std::int64_t frames_;
  std::int64_t carriedFrames_ = 0;
  bool followFloors_ = false;
  int floorChanges_ = 0;
  TouchMonkey monkey_;
};

TEST(TouchMonkey, PlaysTheFirstHouseWithoutBreakingItsRules) {
  const auto seed = static_cast<std::uint32_t>(FromEnvironment("PLUMVALE_MONKEY_SEED", kDefaultSeed));
  const std::int64_t frames = FromEnvironment("PLUMVALE_MONKEY_FRAMES", PLUMVALE_MONKEY_DEFAULT_FRAMES);
  House house;
  ASSERT_TRUE(house.Open(seed)) << "the first house did not load";
  const std::string before = house.Store().dictObjectData.ToJson();
  MonkeyGame game(seed, frames);
  const std::optional<std::string> broken = game.Play(house);
  ASSERT_FALSE(broken.has_value()) << *broken;
  std::ostringstream played;
  for (const auto& [kind, count] : game.Monkey().Counts()) played << ' ' << kind << ' ' << count;
  std::cout << "touch monkey, seed " << seed << ", " << frames << " frames:" << played.str() << ", carried in "
            << game.CarriedFrames() << " frames\n";
  // Rules that nothing breaks prove little if the gestures stopped moving things: the monkey
  // carries something in about two frames of five.
  if (frames >= 1000) {
    EXPECT_GE(game.CarriedFrames(), frames / 10) << "seed " << seed << ": the gestures hardly carried anything";
    EXPECT_NE(house.Store().dictObjectData.ToJson(), before) << "seed " << seed << ": play changed no record";
  }

  const RecordDictionary live = house.Store().dictObjectData;
  house.Close();
  const std::optional<RecordDictionary> stored = house.StoredRoom();
  ASSERT_TRUE(stored.has_value()) << "seed " << seed << ": the store holds no readable first house";
  EXPECT_EQ(stored->ToJson(), live.ToJson()) << "seed " << seed << ": the store differs from the room as it was left";

  // Opened again, the room is the one that was left, and keeps its rules.
  ASSERT_TRUE(house.Open(seed)) << "seed " << seed << ": the first house did not load again";
  EXPECT_EQ(house.Store().dictObjectData.ToJson(), live.ToJson()) << "seed " << seed << ": the room opened differently";
  RoomInvariants reopened(house.Eng());
  EXPECT_EQ(reopened.Check(), std::nullopt) << "seed " << seed;
  EXPECT_EQ(reopened.CheckSettled(), std::nullopt) << "seed " << seed;
}

// Characters of both stored floors, by GUID, with the floor each is in.
std::vector<std::pair<std::string, std::string>> CharactersOf(const House& house) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* floor : {"GameRoom1", "GameRoom2"}) {
    const std::optional<RecordDictionary> room = house.StoredRoom(floor);
    if (!room) continue;
    for (const auto& entry : room->Entries()) {
      if (entry.record.objectID == ObjectID::ID::Player_Obj) out.emplace_back(entry.guid, floor);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TouchMonkey, PlaysBothFloorsAndEveryCharacterIsOnExactlyOne) {
  const auto seed = static_cast<std::uint32_t>(FromEnvironment("PLUMVALE_MONKEY_SEED", kDefaultSeed));
  const std::int64_t frames = FromEnvironment("PLUMVALE_MONKEY_FRAMES", PLUMVALE_MONKEY_DEFAULT_FRAMES);
  House house;
  house.SetStairsLead(true);
  // Upstairs first, so that both floors are stored before play: the stairs are near the room's
  // start there, and the monkey soon carries a neighbour down them.
  ASSERT_TRUE(house.Open(seed, "GameRoom1")) << "the first house did not load";
  house.Close();
  ASSERT_TRUE(house.Open(seed, "GameRoom2")) << "the upper floor did not load";
  house.Close();
  const auto before = CharactersOf(house);
  ASSERT_EQ(before.size(), 3u) << "two neighbours downstairs and one upstairs";
  ASSERT_TRUE(house.Open(seed, "GameRoom2"));
  MonkeyGame game(seed, frames, /*followFloors=*/true);
  const std::optional<std::string> broken = game.Play(house);
  ASSERT_FALSE(broken.has_value()) << *broken;
  std::ostringstream played;
  for (const auto& [kind, count] : game.Monkey().Counts()) played << ' ' << kind << ' ' << count;
  std::cout << "touch monkey on both floors, seed " << seed << ", " << frames << " frames:" << played.str() << ", "
            << game.FloorChanges() << " floor changes\n";
  house.Close();
  const auto after = CharactersOf(house);
  std::vector<std::string> guidsBefore;
  std::vector<std::string> guidsAfter;
  for (const auto& [guid, floor] : before) guidsBefore.push_back(guid);
  for (const auto& [guid, floor] : after) guidsAfter.push_back(guid);
  EXPECT_EQ(std::adjacent_find(guidsAfter.begin(), guidsAfter.end()), guidsAfter.end())
      << "seed " << seed << ": a character is stored twice";
  // The contact list may call new friends in and send neighbours away; without it the cast is the
  // one the house started with.
  const auto contacts = game.Monkey().Counts().find("contacts");
  if (contacts == game.Monkey().Counts().end() || contacts->second == 0) {
    EXPECT_EQ(guidsAfter, guidsBefore) << "seed " << seed << ": every character is stored on exactly one floor";
  }
}

TEST(TouchMonkey, ASeedPlaysTheSameGameTwice) {
  // A failure is only worth its seed if the seed plays it again.
  std::string rooms[2];
  std::deque<std::string> gestures[2];
  for (int run = 0; run < 2; ++run) {
    House house;
    ASSERT_TRUE(house.Open(99));
    MonkeyGame game(99, 600);
    const std::optional<std::string> broken = game.Play(house);
    ASSERT_FALSE(broken.has_value()) << *broken;
    rooms[run] = house.Store().dictObjectData.ToJson();
    gestures[run] = game.Monkey().Recent();
  }
  EXPECT_FALSE(gestures[0].empty());
  EXPECT_EQ(gestures[0], gestures[1]);
  EXPECT_EQ(rooms[0], rooms[1]);
}

// --- what the monkey found, kept on the shipped house ---

TEST(TouchMonkeyFindings, ACharacterTheStairsTurnBackComesToRestOnThem) {
  // A stair whose door cannot go now (here: it leads nowhere) sends the character off it; it
  // used to fall onto the stair again, be sent off again, and hang there falling for good.
  const struct {
    const char* name;
    bool byFinger;  // carried there and let go, else falling onto it from above
  } cases[] = {
      {"let go over the stair", true},
      {"falling onto the stair", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    House house;
    ASSERT_TRUE(house.Open(7));
    engine::Engine& eng = house.Eng();
    const DoorMainController* door = eng.ActiveScene()->FindComponent<DoorMainController>(true);
    ASSERT_NE(door, nullptr);
    const engine::Node* stair = door->GetNode();
    ObjectBase* character = nullptr;
    for (ObjectBase* object : RoomInvariants::LiveObjects(eng)) {
      if (object->IsCharacter() && object->node().Parent() == nullptr) character = object;
    }
    ASSERT_NE(character, nullptr);
    const glm::vec2 onStair(stair->Position().x, stair->Position().y + 1.4f);
    if (c.byFinger) {
      const glm::vec2 from(character->node().Position().x, character->node().Position().y + 1.2f);
      ASSERT_TRUE(house.Play().Script()->Drag(from, onStair, 0.6).ok());
    } else {
      character->node().SetPosition(glm::vec3(onStair.x, onStair.y + 1.0f, 0.0f));
      character->dragAndDrop->FirstSpawnNewObject();
    }
    for (int frame = 0; frame < 600 && (house.Play().Script()->IsBusy() || RoomInvariants::IsMoving(*character));
         ++frame) {
      house.Play().Frame();
    }
    EXPECT_FALSE(RoomInvariants::IsMoving(*character)) << "still falling at " << character->node().Position().y;
    EXPECT_EQ(character->node().Parent(), nullptr) << "it does not wait on the stair";
    const ObjectData* record = house.Store().dictObjectData.Find(character->GuidObject());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->guidParent, "");
    EXPECT_EQ(GameManager::OpenIn(eng)->saveDataKey, "GameRoom1") << "the floor did not change";
    RoomInvariants rules(eng);
    EXPECT_EQ(rules.Check(), std::nullopt);
  }
}

// --- the rules catch what they are for ---

// The first movable object at rest that is not inside anything, and another one.
ObjectBase* FreeObject(engine::Engine& engine, const ObjectBase* other = nullptr) {
  for (ObjectBase* object : RoomInvariants::LiveObjects(engine)) {
    if (object == other || object->isStaticObject || object->dragAndDrop == nullptr) continue;
    if (object->ParentGuidFromNodes().empty() && !RoomInvariants::IsMoving(*object)) return object;
  }
  return nullptr;
}

// A container of the room that `object` is not part of.
ObjectBase* Host(engine::Engine& engine, const ObjectBase& object) {
  for (ObjectBase* host : RoomInvariants::LiveObjects(engine)) {
    if (!host->isHaveChildren || host->GetTransformContainChild() == nullptr || host->dragAndDrop == nullptr) continue;
    if (host->node().IsChildOf(&object.node()) || object.node().IsChildOf(&host->node())) continue;
    return host;
  }
  return nullptr;
}

TEST(RoomInvariants, EachRuleCatchesTheFaultItIsFor) {
  using Break = std::function<void(House&, RoomInvariants&, ObjectBase&, ObjectBase&)>;
  const struct {
    const char* name;
    Break breakRoom;
    bool atRest;  // a rule of the room once play is over (CheckSettled) rather than of every frame
    const char* expected;
  } cases[] = {
      {"a live object without a record",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) { h.Store().dictObjectData.Remove(a.GuidObject()); },
       false, "has no record in the room"},
      {"two objects under one GUID",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase& b) {
         h.Store().dictObjectData.Remove(b.GuidObject());
         b.SetGuidObject(a.GuidObject());
       },
       false, "two live objects share one GUID"},
      {"a record naming a parent that is not in the room",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         h.Store().dictObjectData.Find(a.GuidObject())->guidParent = "00000000-0000-4000-8000-000000000000";
       },
       false, "which has no record"},
      {"a record with one parent and another's coordinates",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         ObjectBase* host = Host(h.Eng(), a);
         ASSERT_NE(host, nullptr);
         ObjectData* record = h.Store().dictObjectData.Find(a.GuidObject());
         record->guidParent = host->GuidObject();
         record->localPosX = 23.4f;
         record->localPosY = -7.92f;
       },
       false, "far off it"},
      {"a record below the room's floor",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         ObjectData* record = h.Store().dictObjectData.Find(a.GuidObject());
         record->guidParent.clear();
         record->localPosY = DragAndDrop2D::kLowestY - 2.0f;
       },
       false, "below the room's floor"},
      {"an object resting below the bottom band",
       [](House&, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         a.node().SetPosition(glm::vec3(a.node().Position().x, DragAndDrop2D::kLowestY - 0.01f, 0.0f));
       },
       false, "below the lowest resting height"},
      {"an object resting past the room's edge",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         const float left = h.Store().node().GetScene()->FindComponent<CheckObjectDrag>()->minPosX;
         a.node().SetPosition(glm::vec3(left - 0.5f, -4.0f, 0.0f));
       },
       false, "outside the room"},
      {"a thing inside a container but away from it",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         ObjectBase* host = Host(h.Eng(), a);
         ASSERT_NE(host, nullptr);
         ASSERT_TRUE(host->SetChild(&a, true, false));
         // Towards the middle of the room, so that it stays inside it.
         const float away = host->node().Position().x > 20.0f ? -6.0f : 6.0f;
         a.node().SetPosition(host->node().Position() + glm::vec3(away, 0.5f, 0.0f));
       },
       false, "but lies at x"},
      {"a thing on a fixed position but away from it",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         ObjectBase* host = Host(h.Eng(), a);
         ASSERT_NE(host, nullptr);
         if (host->listTransformFixedPosition.empty()) {
           host->listTransformFixedPosition.push_back(host->GetTransformContainChild());
         }
         ASSERT_TRUE(host->SetChild(&a, true, false));
         a.isFixedWithInteractOther = true;
         a.indexFixedPosition = 0;
         a.node().SetPosition(host->GetPositionFixed(0) + a.offsetFixedPosition + glm::vec3(0.3f, 0.0f, 0.0f));
       },
       false, "takes fixed position 0"},
      {"an object gone while its record stays",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         engine::Destroy(&a.node());
         h.Play().Frame();
       },
       false, "left the room while its record stays"},
      {"a record dropped while nothing left with it",
       [](House& h, RoomInvariants& rules, ObjectBase& a, ObjectBase&) {
         // The record of an object that never came (its template is missing) is still the player's.
         ObjectData orphan = *h.Store().dictObjectData.Find(a.GuidObject());
         orphan.guidObject = "00000000-0000-4000-8000-0000000000aa";
         h.Store().dictObjectData.Set(orphan.guidObject, orphan);
         EXPECT_EQ(rules.Check(), std::nullopt);
         h.Store().dictObjectData.Remove(orphan.guidObject);
       },
       false, "was dropped with no object"},
      {"an object away from the place its record gives",
       [](House&, RoomInvariants&, ObjectBase& a, ObjectBase&) {
         a.node().SetPosition(a.node().Position() + glm::vec3(1.0f, 0.0f, 0.0f));
       },
       true, "but its record says"},
      {"an object whose record names another parent",
       [](House& h, RoomInvariants&, ObjectBase& a, ObjectBase& b) {
         h.Store().dictObjectData.Find(a.GuidObject())->guidParent = b.GuidObject();
       },
       true, "but its record names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    House house;
    ASSERT_TRUE(house.Open(1));
    ObjectBase* a = FreeObject(house.Eng());
    ObjectBase* b = FreeObject(house.Eng(), a);
    ASSERT_NE(a, nullptr) << "the first house has no free movable object";
    ASSERT_NE(b, nullptr) << "the first house has only one free movable object";
    RoomInvariants rules(house.Eng());
    ASSERT_EQ(rules.Check(), std::nullopt);
    ASSERT_EQ(rules.CheckSettled(), std::nullopt);
    c.breakRoom(house, rules, *a, *b);
    const std::optional<std::string> broken = c.atRest ? rules.CheckSettled() : rules.Check();
    ASSERT_TRUE(broken.has_value());
    EXPECT_NE(broken->find(c.expected), std::string::npos) << *broken;
  }
}

}  // namespace
