#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/objects/families/SwitchObject.h"

// A curtain or a window: daylight comes in while it is open. The light (`light2D`, a glow drawn
// over the room) fades to `alphaLightOn` as it opens and to nothing as it closes, by the frame
// time each frame (so 0.5 s for a full fade); a new fade goes on from where the light is.
class DaylightOpening : public SwitchObject {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    SwitchObject::Describe(t);
    t.Field("light2D", &DaylightOpening::light2D)
        .Field("audioOn", &DaylightOpening::audioOn)
        .Field("audioOff", &DaylightOpening::audioOff);
  }

  engine::SpriteRenderer* light2D = nullptr;
  engine::AssetRef audioOn;
  engine::AssetRef audioOff;
  float alphaLightOn = 0.5f;
  float cacheAlphaLight = 0.0f;          // code
  engine::RoutineHandle corountineLine;  // code: the fade

  float LightAlpha() const;
  void SetLightAlpha(float alpha);
  bool IsFading() const { return corountineLine.IsRunning(); }
  // One frame of the fade toward open (true) or closed; true while it goes on.
  bool FadeStep(bool open, float dt);

 protected:
  // Stops a fade under way (keeping where the light is) and starts the one toward `open`.
  void StartFade(bool open);
};

// A curtain: drawn open its open sprite shows, the open shape touches and the light fades in;
// drawn shut the reverse. Opened or shut as the room opens, the light is there at once.
class Curtain : public DaylightOpening {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DaylightOpening::Describe(t);
    t.Field("sprOpen", &Curtain::sprOpen).Field("sprClose", &Curtain::sprClose);
  }

  engine::AssetRef sprOpen;
  engine::AssetRef sprClose;
  std::vector<engine::Collider2D*> arrayPoly;  // closed shape, open shape (code, at creation)

  void OnAwake() override;
  void OnStart() override;
  void OnState(bool initState) override;
  void OffState(bool initState) override;

 private:
  void SwapShapes(bool open);
};

// A window whose pane slides: opened live it slides to `posOpen` in 0.2 s and the light is up at
// once; closed, to `posClose` and the light is gone. Opened or shut as the room opens, the pane is
// in place at once and the light fades from where it was.
class Window : public DaylightOpening {
 public:
  static constexpr float kSlideSeconds = 0.2f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    DaylightOpening::Describe(t);
    t.Field("trnPane", &Window::trnPane).Field("posOpen", &Window::posOpen).Field("posClose", &Window::posClose);
  }

  engine::Node* trnPane = nullptr;  // the pane that slides; the window itself when not given
  glm::vec3 posOpen{0.0f};
  glm::vec3 posClose{0.0f};

  void OnState(bool initState) override;
  void OffState(bool initState) override;

 private:
  void Slide(bool open, bool initState);
};
