#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/scenes/LoadSceneButton.h"

class ObjectBase;

// A door or stair to another floor of the house. A tap on its floor-door collider (layer 13, on
// this node) takes the player there; a character let go of over that collider, or put on the
// stair, walks there with everything it holds. A door acts once per visit of its room.
class DoorMainController : public LoadSceneButton {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    LoadSceneButton::Describe(t);
    t.Field("sceneName", &DoorMainController::sceneName)
        .Field("timeWait", &DoorMainController::timeWait)
        .Field("log", &DoorMainController::log)
        .Field("objUI", &DoorMainController::objUI);
  }

  std::string sceneName;  // the floor it opens
  float timeWait = 0.3f;  // seconds before loading
  std::string log;        // analytics event sent when it is used
  bool isClicked = false;
  engine::Handle<engine::Node> objUI;  // while this panel is shown the door does nothing

  // The player tapped the door.
  void OnTap();
  // A character let go of over the door (or put on its stair): it travels next frame, when the
  // release that brought it here has finished with it. False when the door is not free now.
  bool TransitionStair(ObjectBase& character);
  // Bound to a back button: the floor opens without the overlay waiting for the room.
  void ClickBack();
  void LoadThisScene();

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool IsFree() const;
  // Everything after the door has been taken: the overlay, "SceneStay", the load, sound, event.
  void Leave();
  engine::Routine LoadAfter(float seconds);
  engine::Routine SendNextFrame(engine::Handle<ObjectBase> character);
  bool IsOverDoor(glm::vec2 world) const;

  std::optional<glm::vec2> pressedAt_;  // world point of a press that began on the door
};
