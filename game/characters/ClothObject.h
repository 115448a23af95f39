#pragma once

#include "engine/routine/Routine.h"
#include "game/world/ObjectBase.h"

struct Skin;

// A garment, a pair of shoes or a hat lying loose in a room (kinds Shirt 607, Shoe 610, Hat 611):
// its record's skinName is the catalogue skin it stands for, and dropped on a character it is worn.
// It shows the catalogue's picture of that skin: the outside one lying about, the carried one on a
// clothes hook, none on a head (the figure draws the hat then).
class ClothObject : public ObjectBase {
 public:
  static constexpr float kOnHeadScale = 1.65f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
  }

  const Skin* skin = nullptr;  // the catalogue entry for skinName (code)

  void OnStart() override;
  void StartDrag() override;
  void OffChangeStateDrag() override;
  void OnDropped() override;
  void ActionWhenAddChild() override;
  void ActionWhenRemoveChild() override;
  void ActionWhenBecameChild() override;

  // Looks the skin up again and shows the picture for where the item is.
  void UpdateItemVisual();
  void SetOusideIcon();  // given: SetOusideIcon
  void SetCarriedIcon();
  // Worn on a head: hidden, and after a moment at the hat's place and size.
  void SetUpInsideHead();
  bool IsOnHead() const;
  // The catalogue entry, looked up now if it was not yet.
  const Skin* Entry();

 private:
  static engine::Routine InsideHead(engine::Handle<ClothObject> self);
  void ShowPicture(const std::string& sprite, float scale);
  void LookUpSkin();
};
