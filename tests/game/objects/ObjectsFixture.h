#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/world/ObjectBase.h"
#include "tests/game/interaction/InteractionFixture.h"

namespace objectstest {

// The household room of these tests, in world units (the view spans x -8.9 to 8.9, y -5 to 5),
// every appliance static, with a fixed GUID and a touch box at the point named:
//   Lamp      LightObject at (-7, 4.9), hanging; tap at kLampTap
//   Sink      Sink at (-4.5, -3.5) with its stream node "Water"; start clip 0.4 s long; tap at kSinkTap
//   Oven      Oven at (-1, -3.5), door motion 0.3 s, with the blocking compartment "Inside" and its top
//             "Contain"; tap at kOvenTap
//   Washer    WashMachine at (3, -3.5), door motion 0.3 s, with the blocking drum "Drum"; tap at kWasherTap
//   Cupboard  CabinetDoorWithAnimation "Cupboard/Door" at (6.5, -3.5) before one shelf "Cupboard/Shelf";
//             tap at kCupboardTap
// and the floor, plus the movable kinds of the interaction fixture, an Egg (food, kind 429), the
// GasStove (kind 401, its burner Slot0 taking the CookingPot, kind 402), that pot and the Radio
// (kind 11, its lit panel "On", the start clip 0.4 s long).
// Every clip is a short silent WAV file.
inline constexpr glm::vec2 kLampTap{-7.0f, 4.4f};
inline constexpr glm::vec2 kSinkTap{-4.5f, -2.0f};
inline constexpr glm::vec2 kOvenTap{-1.6f, -1.6f};
inline constexpr glm::vec2 kWasherTap{3.5f, -1.6f};
inline constexpr glm::vec2 kCupboardTap{6.5f, -1.2f};

inline constexpr const char* kLampGuid = "0b1ec7a1-2222-4222-8222-0000000000b1";
inline constexpr const char* kSinkGuid = "0b1ec7a1-2222-4222-8222-0000000000b2";
inline constexpr const char* kOvenGuid = "0b1ec7a1-2222-4222-8222-0000000000b3";
inline constexpr const char* kOvenInsideGuid = "0b1ec7a1-2222-4222-8222-0000000000b4";
inline constexpr const char* kWasherGuid = "0b1ec7a1-2222-4222-8222-0000000000b5";
inline constexpr const char* kDrumGuid = "0b1ec7a1-2222-4222-8222-0000000000b6";
inline constexpr const char* kCupboardDoorGuid = "0b1ec7a1-2222-4222-8222-0000000000b7";
inline constexpr const char* kShelfGuid = "0b1ec7a1-2222-4222-8222-0000000000b8";

class ObjectsFixture : public interactiontest::InteractionFixture {
 protected:
  void SetUp() override;

  // The room without saved data (or with what the store holds from an earlier run), loaded, with
  // these scene nodes (JSON, comma-separated) added.
  GameManager& OpenHouse(const std::string& moreNodes = "");
  // The game closed and started again on the same data, the room loaded.
  GameManager& ReopenHouse();
  // The game killed and started again on the same data, the room loaded.
  GameManager& RestartAfterKill();
  // The game closed and started again, no room open (between the rows of a table).
  void Restart();

  template <class T>
  T& Get(const std::string& path) {
    T* found = Find(path).GetComponent<T>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // The saved isOn of a GUID in the room's dictionary.
  bool SavedIsOn(const std::string& guid);
  // A movable object of the fixture, made at a place in the room with a record of its own.
  ObjectBase* PutAt(const std::string& templateKey, glm::vec3 position);
  // A movable object of the fixture, put into `host`'s container as a drop would.
  ObjectBase* PutInto(ObjectBase& host, const std::string& templateKey);

  // The clips started since the last call, in order; a looping one ends in "~".
  std::vector<std::string> Heard();
  // Forgets what was heard so far.
  void ClearHeard() { Heard(); }

 private:
  std::size_t heardUpTo_ = 0;
};

}  // namespace objectstest
