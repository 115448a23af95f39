#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"

// Whatever the parents' corner can do that lives elsewhere: the world reset is built with the
// map and the rooms and plugs in here (SetWorldReset); until then its button is not shown.
class ParentsCornerActions final : public engine::EngineModule {
 public:
  explicit ParentsCornerActions(engine::Engine& /*engine*/) {}
  static ParentsCornerActions& Of(engine::Engine& engine) { return engine.Module<ParentsCornerActions>(); }

  // Called when a grown-up asks for the reset; it asks its own confirmation if it wants one.
  void SetWorldReset(std::function<void()> reset) { worldReset_ = std::move(reset); }
  const std::function<void()>& WorldReset() const { return worldReset_; }

 private:
  std::function<void()> worldReset_;
};

// The grown-ups' screen, reached from the title through the grown-ups' check: sound on or off,
// the event log (how much there is, its latest lines; delete it), the world reset, and a plain word on what the
// game keeps and that nothing leaves the device.
class ParentsCorner : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& /*t*/) {}

  // Opens the screen over the active scene, behind the grown-ups' check.
  static void AskAndOpen(engine::Engine& engine);
  static ParentsCorner* Open(engine::Engine& engine);

  void ToggleSound();
  void ClearEventLog();
  void ResetWorld();
  void Close();

  static constexpr const char* kStatement =
      "Plumvale keeps everything on this device: the houses and what is in them, the friends you made, "
      "what you unlocked, the settings, and a short list of what was played (the event log). "
      "Nothing is sent anywhere: no ads, no accounts, no device number.";

 protected:
  void Awake() override;

 private:
  void BuildView();
  void Refresh();
  engine::Engine& GetEngine() const;

  engine::Handle<engine::Text> soundText_;
  engine::Handle<engine::Text> logText_;
  engine::Handle<engine::Text> recentText_;
};
