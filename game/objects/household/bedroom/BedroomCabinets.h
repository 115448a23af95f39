#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/scene/Node.h"
#include "game/objects/families/GatedDoor.h"
#include "game/objects/families/SwitchObject.h"

// One sliding door of a cabinet, on its local X axis: the left door (isLeftDoor) opens to X 0.63
// and shuts at -1.15, the right door the other way round; a live slide takes 0.3 s with a sound.
// Closing is refused while waitCompleteAnimation is set (authored; nothing sets it). As the room
// opens the door is put where its saved state says at once and silently, so a door saved open
// shows open.
class CabinetDoor : public SwitchObject {
 public:
  static constexpr float kOpenLeftX = 0.63f;
  static constexpr float kOpenRightX = -1.15f;
  static constexpr float kSlideSeconds = 0.3f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("isLeftDoor", &CabinetDoor::isLeftDoor)
        .Field("waitCompleteAnimation", &CabinetDoor::waitCompleteAnimation)
        .Field("audioOn", &CabinetDoor::audioOn)
        .Field("audioOff", &CabinetDoor::audioOff);
  }

  bool isLeftDoor = false;
  bool waitCompleteAnimation = false;
  engine::AssetRef audioOn;   // optional
  engine::AssetRef audioOff;  // optional

  void OnState(bool initState) override;
  void OffState(bool initState) override;
  // The local X the door rests at when open (true) or shut.
  float RestX(bool open) const;

 private:
  void Slide(bool open, bool initState);
};

// The shoe cabinet's door: shelves behind it (listObjectChild) are on and their contents shown
// only while it is open, and the extra colliders of listObjCollision follow them. Its two touch
// shapes swap as soon as it is switched. Its pose is its sprite; it also steps between the local
// heights yPosOen (open) and yPosClose (shut), keeping the X and Z it started at.
class ShoeCabinet : public GatedDoor {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    GatedDoor::Describe(t);
    t.Field("listObjCollision", &ShoeCabinet::listObjCollision)
        .Field("yPosOen", &ShoeCabinet::yPosOen)
        .Field("yPosClose", &ShoeCabinet::yPosClose);
  }

  std::vector<engine::Node*> listObjCollision;
  float yPosOen = 0.159f;  // given: yPosOen
  float yPosClose = 0.16f;
  glm::vec3 posStart{0.0f};  // code: where it started

  ShoeCabinet() { swapShapesAtOnce = true; }
  void OnStart() override;

 protected:
  void DoorSwitched(bool open, bool initState) override;
  void DoorEvent(bool open) override;

 private:
  void SwitchCollisions(bool open);
};
