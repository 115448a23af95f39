#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <typeindex>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace engine {

class Component;
class AssetManager;
class SceneManager;

// Points of the frame where engine modules (physics, input, tweens, rendering) plug in.
enum class FramePhase : int {
  Input = 0,       // after the main-thread queue is drained
  FixedStep,       // once per fixed step, after the components' FixedUpdate (physics, triggers)
  Tweens,          // after routines resumed
  AfterLate,       // after LateUpdate (depth from height)
  Render,
  EndOfFrame,      // after destroyed objects are gone
  Count
};

// A per-engine service (physics world, input, tweens, renderer): made on first use, kept until the
// engine goes, after every scene has been unloaded.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
};

// What the platform tells the game about the application as a whole.
enum class ApplicationEvent : std::int32_t {
  Pause = 0,   // going to the background (the app may be killed without another word)
  Resume = 1,  // back in the foreground
  Quit = 2,    // the player is closing the game: the last chance to write anything
};

struct EngineConfig {
  // Headless and test runs step every frame by exactly fixedDelta seconds of real and game time.
  bool fixedDeltaMode = true;
  float fixedDelta = 1.0f / 60.0f;
  float physicsStep = 0.02f;
  int maxFixedStepsPerFrame = 8;
  std::shared_ptr<Clock> clock;  // defaults: ManualClock in fixed mode, SteadyClock otherwise
  // Fixed-step runs wait at the start of each frame for the loads started before it to be decoded,
  // so that they play the same way on any machine.
  bool loadsCompleteNextFrame = true;
};

// Owns the loaded scenes, the frame loop, time and the deferred-destroy queue.
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine of the running game (the most recently created live one).
  static Engine* Current();

  void Frame();
  void RunFrames(int count);
  void RunFor(double seconds);  // frames until this much scaled game time has passed

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  const EngineConfig& Config() const { return config_; }
  Clock& GetClock() { return *config_.clock; }
  MainThreadQueue& Queue() { return queue_; }
  AssetManager& Assets() { return *assets_; }
  // Where assets, templates and scenes are read from.
  void SetAssetRoot(const std::filesystem::path& root);
  SceneManager& Scenes() { return *scenes_; }

  // --- scenes ---
  Scene& CreateScene(std::string name);
  void UnloadScene(Scene& scene);  // destroys every node of the scene now, OnDestroy first
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene) { activeScene_ = scene; }
  Scene* FindScene(std::string_view name) const;
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_list_; }
  // The scene of nodes that survive scene loads.
  Scene& PersistentScene();
  void DontDestroyOnLoad(Node* node);  // moves the node's root into the persistent scene

  // --- destruction (deferred to the end of the frame) ---
  void Destroy(Node* node);
  void Destroy(Component* component);
  // Runs the end-of-frame flush now. Only for tools and tests outside a frame.
  void FlushDestroyed();

  // --- module hooks ---
  using Hook = std::function<void()>;
  std::uint64_t AddHook(FramePhase phase, Hook hook);
  void RemoveHook(std::uint64_t id);

  bool InFrame() const { return inFrame_; }
  // Tests that hold loads back on purpose switch the per-frame wait for decodes off.
  void SetLoadsCompleteNextFrame(bool wait) { config_.loadsCompleteNextFrame = wait; }

  // Listeners of application events, called in the order they were added.
  using ApplicationListener = std::function<void(ApplicationEvent)>;
  std::uint64_t AddApplicationListener(ApplicationListener listener);
  void RemoveApplicationListener(std::uint64_t id);
  void NotifyApplication(ApplicationEvent event);

  // The engine's module of type T (constructed as T(Engine&) on first use).
  template <class T>
  T& Module() {
    auto& slot = modules_[std::type_index(typeid(T))];
    if (!slot) {
      slot = std::make_unique<T>(*this);
      moduleOrder_.push_back(slot.get());
    }
    return static_cast<T&>(*slot);
  }
  template <class T>
  T* FindModule() const {
    auto it = modules_.find(std::type_index(typeid(T)));
    return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class Component;

  void RegisterLive(Component& c);
  void UnregisterLive(Component& c);
  void RefreshLiveHooks(Component& c);
  void EnsureStarted(Component& c);
  void RunHooks(FramePhase phase);
  void AdvanceTime();
  void CompactLive();
  void DestroyNodeNow(Node* node);

  EngineConfig config_;
  Time time_;
  double lastClock_ = 0.0;
  double startClock_ = 0.0;
  double fixedAccumulator_ = 0.0;
  bool inFrame_ = false;

  MainThreadQueue queue_;
  std::vector<std::unique_ptr<Scene>> scenes_list_;
  Scene* activeScene_ = nullptr;
  Scene* persistent_ = nullptr;

  std::vector<Component*> live_;  // enabled components in the order they were enabled
  // Beside each entry of live_: the Component::FrameHook bits it is still visited for (0 for a hole).
  // The walks read these bytes and touch only the components that tick.
  std::vector<std::uint8_t> liveHooks_;
  bool liveHasHoles_ = false;

  std::vector<Handle<Node>> destroyNodes_;
  std::vector<Handle<Component>> destroyComponents_;

  struct HookEntry {
    std::uint64_t id;
    Hook hook;
  };
  std::array<std::vector<HookEntry>, static_cast<std::size_t>(FramePhase::Count)> hooks_;
  std::uint64_t nextHookId_ = 1;

  std::map<std::type_index, std::unique_ptr<EngineModule>> modules_;
  std::vector<EngineModule*> moduleOrder_;
  std::vector<std::pair<std::uint64_t, ApplicationListener>> appListeners_;
  std::unique_ptr<AssetManager> assets_;
  std::unique_ptr<SceneManager> scenes_;
  Engine* previous_ = nullptr;
};

// Shorthands for game code: the current engine's time and destroy queue.
const Time& CurrentTime();
void Destroy(Node* node);
void Destroy(Component* component);

}  // namespace engine
