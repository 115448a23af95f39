#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/scenes/UIPopInOut.h"

namespace engine {
class Engine;
}  // namespace engine

// Putting the world back to its first run: every room to its shipped layout, every character out
// of the rooms, the neighbours in their own clothes, the cameras and the last room forgotten. The
// player's own characters, their looks, the roster, unlocks, settings and the day/night choice
// stay.
namespace world_reset {

// Neighbours are ids 100 and up; at least 100..120 are cleared, more when there are more of them.
inline constexpr int kFirstNeighbourId = 100;
inline constexpr int kNeighbourIdsAtLeast = 20;
// Roster ids that can stand in a room: every id below the neighbours.
inline constexpr int kRosterIds = 100;
inline constexpr int kSkinSlots = 15;
inline constexpr std::string_view kEventReset = "house_[ver]_reset";

// The reset, as one call: what the reset dialog's confirm does without its event and closing, and
// what another screen (a parents' corner) calls to offer it. `neighbourCount` is the number of
// neighbour looks the game has (0 when not known: ids up to 120). A room open meanwhile is kept
// from writing its old records back and is opened again from its new records. Fails when the
// preferences are not open or a store cannot be saved.
engine::Status ResetWorld(engine::Engine& engine, int neighbourCount = 0);

// The template of the reset dialog.
inline constexpr std::string_view kResetDialog = "ResetWorldCanvas";
// Opens the reset dialog over the open scene through the transition gate (type ResetWorld); the
// player confirms or cancels there. False when there is no gate. Offer it where no room is open.
bool OpenResetDialog(engine::Engine& engine);

}  // namespace world_reset

// The reset dialog: confirm resets and closes; cancel closes. Only the first close counts; the
// dialog goes once its panel has popped out.
class ResetWorldCanvas : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("popInOut", &ResetWorldCanvas::popInOut)
        .Field("buttonConfirm", &ResetWorldCanvas::buttonConfirm)
        .Field("buttonCancel", &ResetWorldCanvas::buttonCancel);
  }

  engine::Handle<UIPopInOut> popInOut;
  bool isClosing = false;
  engine::Handle<engine::Button> buttonConfirm;
  engine::Handle<engine::Button> buttonCancel;

  void Confirm();
  void Close();
  void ResetDataObject();
  void DeleteKey();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::ScopedConnection confirm_;
  engine::ScopedConnection cancel_;
};
