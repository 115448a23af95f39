#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class Engine;
}  // namespace engine

// The festival pack screen: the two Lunar New Year packs (gifts: nothing is bought), taken with
// one button and merged into the first house, which then opens to show them; greyed and inert
// once taken. An overlay over the current scene, removed when it closes.
class ShopUICallback : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("canvasGroup", &ShopUICallback::canvasGroup)
        .Field("fadeTime", &ShopUICallback::fadeTime)
        .Field("cgBuyFree", &ShopUICallback::cgBuyFree)
        .Field("cgBuyPremium", &ShopUICallback::cgBuyPremium)
        .Field("cgProcessing", &ShopUICallback::cgProcessing)
        .Field("materialGray", &ShopUICallback::materialGray);
  }
  // Opens the screen over the active scene.
  static ShopUICallback* Open(engine::Engine& engine);

  void BuyFree();
  void Back();
  void OnLevelWasLoaded();
  void LoadGameRoom1();

  engine::Handle<engine::CanvasGroup> canvasGroup;
  float fadeTime = 0.3f;
  engine::Handle<engine::CanvasGroup> cgBuyFree;
  engine::Handle<engine::CanvasGroup> cgBuyPremium;
  engine::Handle<engine::CanvasGroup> cgProcessing;
  engine::Color materialGray{0.55f, 0.55f, 0.58f, 1.0f};  // the greyed-out look, as a tint

 protected:
  void Awake() override;
  void Start() override;

 private:
  void BuildView();
  void Grey(engine::CanvasGroup* panel) const;
  engine::Engine& GetEngine() const;
  static engine::Routine LoadLater(engine::Handle<ShopUICallback> self);
  static engine::Routine FadeOut(engine::Handle<ShopUICallback> self);

  bool closing_ = false;
};
