#include "engine/scene/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
constexpr std::size_t kNotLive = static_cast<std::size_t>(-1);
// Components lie all over the heap: each walk asks for the one this many entries ahead while it
// calls the current one.
constexpr std::size_t kPrefetchAhead = 8;

inline void PrefetchForRead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}
}  // namespace

double SteadyClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (!config_.clock) {
    if (config_.fixedDeltaMode) {
      config_.clock = std::make_shared<ManualClock>();
    } else {
      config_.clock = std::make_shared<SteadyClock>();
    }
  }
  time_.fixedDeltaTime = config_.physicsStep;
  startClock_ = lastClock_ = config_.clock->Now();
  previous_ = gCurrent;
  gCurrent = this;
  assets_ = std::make_unique<AssetManager>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Decoders use the scene manager's template library: no worker may run once it starts to go.
  assets_->StopWorkers();
  scenes_.reset();
  // Unload newest first so that persistent objects outlive the scenes that used them.
  while (!scenes_list_.empty()) UnloadScene(*scenes_list_.back());
  FlushDestroyed();
  // Modules go newest first: a later module may use an earlier one.
  for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) {
    for (auto& [type, module] : modules_) {
      if (module.get() == *it) module.reset();
    }
  }
  modules_.clear();
  assets_.reset();
  if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::Current() { return gCurrent; }

void Engine::SetAssetRoot(const std::filesystem::path& root) {
  assets_->SetRoot(root);
  scenes_->Templates().SetRoot(root);
}

// The frame, in order:
//   1. time: sample the clock once (fixed delta in headless mode)
//   2. drain the main-thread queue (finished asset loads, closures from other threads); in
//      fixed-step mode after waiting for the loads started before this frame to be decoded
//   3. Input hooks
//   4. fixed steps: components' FixedUpdate, then FixedStep hooks (physics and triggers)
//   5. Update of every enabled component (Start first, the first time)
//   6. routines resume
//   7. Tweens hooks
//   8. LateUpdate
//   9. AfterLate hooks (the game sets depth from height here: game/world/DepthFromHeight.h)
//  10. Render hooks
//  11. objects destroyed during the frame go (OnDisable, OnDestroy, then freed); scene loads
//      asked for during the frame happen here
//  12. EndOfFrame hooks
void Engine::Frame() {
  inFrame_ = true;
  AdvanceTime();
  // In fixed-step runs a load started in one frame completes at the start of the next, however
  // busy the machine: headless runs then play the same way every time.
  if (config_.fixedDeltaMode && config_.loadsCompleteNextFrame) assets_->WaitDecoded();
  queue_.Drain();
  RunHooks(FramePhase::Input);

  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < config_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kPrefetchAhead < count && (liveHooks_[i + kPrefetchAhead] & Component::kFrameFixedUpdate) != 0) {
        PrefetchForRead(live_[i + kPrefetchAhead]);
      }
      // A component that said it has no FixedUpdate has run one, so it has started already.
      if ((liveHooks_[i] & Component::kFrameFixedUpdate) == 0) continue;
      Component* c = live_[i];
      if (c == nullptr || c->IsMarkedForDestroy()) continue;
      EnsureStarted(*c);
      if (live_[i] == c && c->enabledState_ && !c->IsMarkedForDestroy()) c->FixedUpdate();
    }
    RunHooks(FramePhase::FixedStep);
  }
  if (steps == config_.maxFixedStepsPerFrame) fixedAccumulator_ = 0.0;  // do not spiral after a stall

  {
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kPrefetchAhead < count && (liveHooks_[i + kPrefetchAhead] & Component::kFrameUpdate) != 0) {
        PrefetchForRead(live_[i + kPrefetchAhead]);
      }
      if ((liveHooks_[i] & Component::kFrameUpdate) == 0) continue;
      Component* c = live_[i];
      if (c == nullptr || c->IsMarkedForDestroy()) continue;
      EnsureStarted(*c);
      if (live_[i] == c && c->enabledState_ && !c->IsMarkedForDestroy()) c->Update();
    }
  }
  {
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kPrefetchAhead < count && (liveHooks_[i + kPrefetchAhead] & Component::kFrameRoutines) != 0) {
        PrefetchForRead(live_[i + kPrefetchAhead]);
      }
      if ((liveHooks_[i] & Component::kFrameRoutines) == 0) continue;
      Component* c = live_[i];
      if (c == nullptr || c->IsMarkedForDestroy() || !c->routines_ || c->routines_->Empty()) continue;
      c->routines_->Tick();
    }
  }
  RunHooks(FramePhase::Tweens);
  {
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kPrefetchAhead < count && (liveHooks_[i + kPrefetchAhead] & Component::kFrameLateUpdate) != 0) {
        PrefetchForRead(live_[i + kPrefetchAhead]);
      }
      if ((liveHooks_[i] & Component::kFrameLateUpdate) == 0) continue;
      Component* c = live_[i];
      if (c == nullptr || c->IsMarkedForDestroy() || !c->started_) continue;
      c->LateUpdate();
    }
  }
  RunHooks(FramePhase::AfterLate);
  RunHooks(FramePhase::Render);
  FlushDestroyed();
  scenes_->ProcessPending();
  FlushDestroyed();
  CompactLive();
  inFrame_ = false;
  RunHooks(FramePhase::EndOfFrame);
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void Engine::RunFor(double seconds) {
  const double end = time_.time + seconds;
  // A small tolerance so that 1.0 s at 1/60 s per frame is 60 frames, not 61.
  while (time_.time + 1e-9 < end) Frame();
}

void Engine::AdvanceTime() {
  double unscaled;
  if (config_.fixedDeltaMode) {
    if (auto* manual = dynamic_cast<ManualClock*>(config_.clock.get())) manual->Advance(config_.fixedDelta);
    unscaled = config_.fixedDelta;
    lastClock_ = config_.clock->Now();
  } else {
    const double now = config_.clock->Now();
    unscaled = std::clamp(now - lastClock_, 0.0, static_cast<double>(time_.maximumDeltaTime));
    lastClock_ = now;
  }
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  time_.deltaTime = static_cast<float>(unscaled * time_.timeScale);
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup = lastClock_ - startClock_;
}

void Engine::EnsureStarted(Component& c) {
  if (!c.started_ && c.enabledState_) c.RunStart();
}

void Engine::RegisterLive(Component& c) {
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  liveHooks_.push_back(c.FrameHooksWanted());
}

void Engine::UnregisterLive(Component& c) {
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
    live_[c.liveIndex_] = nullptr;
    liveHooks_[c.liveIndex_] = 0;
    liveHasHoles_ = true;
  }
  c.liveIndex_ = kNotLive;
}

void Engine::RefreshLiveHooks(Component& c) {
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) liveHooks_[c.liveIndex_] = c.FrameHooksWanted();
}

void Engine::CompactLive() {
  if (!liveHasHoles_) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c == nullptr) continue;
    c->liveIndex_ = out;
    liveHooks_[out] = liveHooks_[i];
    live_[out++] = c;
  }
  live_.resize(out);
  liveHooks_.resize(out);
  liveHasHoles_ = false;
}

std::uint64_t Engine::AddHook(FramePhase phase, Hook hook) {
  const std::uint64_t id = nextHookId_++;
  hooks_[static_cast<std::size_t>(phase)].push_back(HookEntry{id, std::move(hook)});
  return id;
}

void Engine::RemoveHook(std::uint64_t id) {
  for (auto& list : hooks_) {
    for (auto& entry : list) {
      if (entry.id == id) entry.hook = nullptr;  // removed safely even while hooks run
    }
  }
}

void Engine::RunHooks(FramePhase phase) {
  auto& list = hooks_[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].hook) {
      Hook copy = list[i].hook;
      copy();
    }
  }
  std::erase_if(list, [](const HookEntry& e) { return !e.hook; });
}

std::uint64_t Engine::AddApplicationListener(ApplicationListener listener) {
  const std::uint64_t id = nextHookId_++;
  appListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveApplicationListener(std::uint64_t id) {
  for (auto& entry : appListeners_) {
    if (entry.first == id) entry.second = nullptr;
  }
}

void Engine::NotifyApplication(ApplicationEvent event) {
  // Listeners may add or remove listeners: call a snapshot, skip the removed.
  const std::size_t count = appListeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (auto listener = appListeners_[i].second) listener(event);
  }
  std::erase_if(appListeners_, [](const auto& e) { return !e.second; });
}

// --- scenes ---

Scene& Engine::CreateScene(std::string name) {
  scenes_list_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  Scene& scene = *scenes_list_.back();
  if (activeScene_ == nullptr) activeScene_ = &scene;
  return scene;
}

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& s : scenes_list_) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

Scene& Engine::PersistentScene() {
  if (persistent_ == nullptr) {
    scenes_list_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad"));
    persistent_ = scenes_list_.back().get();
  }
  return *persistent_;
}

void Engine::DontDestroyOnLoad(Node* node) {
  if (node == nullptr) return;
  Node* root = node->Root();
  Scene& target = PersistentScene();
  if (root->GetScene() == &target) return;
  std::unique_ptr<Node> owned = root->Detach();
  if (owned) target.AddRoot(std::move(owned));
}

void Engine::UnloadScene(Scene& scene) {
  // Every root goes now, hooks first; memory is freed once nothing refers to it.
  while (!scene.roots_.empty()) {
    Node* root = scene.roots_.back().get();
    root->MarkSubtreeForDestroy();
    DestroyNodeNow(root);
  }
  if (&scene == persistent_) persistent_ = nullptr;
  auto it = std::find_if(scenes_list_.begin(), scenes_list_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it == scenes_list_.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_list_.erase(it);
  if (activeScene_ == owned.get()) {
    activeScene_ = nullptr;
    for (const auto& s : scenes_list_) {
      if (s.get() != persistent_) {
        activeScene_ = s.get();
        break;
      }
    }
  }
  CompactLive();
}

// --- destruction ---

void Engine::Destroy(Node* node) {
  if (node == nullptr || node->IsMarkedForDestroy()) return;
  node->MarkSubtreeForDestroy();
  destroyNodes_.emplace_back(node);
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->IsMarkedForDestroy()) return;
  component->MarkForDestroy();
  destroyComponents_.emplace_back(component);
}

void Engine::FlushDestroyed() {
  // OnDestroy handlers may destroy more: loop until nothing is queued.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : components) {
      Component* c = h.Get();
      if (c == nullptr) continue;
      c->RunDestroy();
      Node* owner = c->GetNode();
      if (owner == nullptr) continue;
      auto& list = owner->components_;
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& h : nodes) {
      if (Node* n = h.Get()) DestroyNodeNow(n);
    }
  }
}

void Engine::DestroyNodeNow(Node* node) {
  // Hooks of the whole subtree first, depth-first; then the memory.
  auto runHooks = [](Node& n, auto& self) -> void {
    std::vector<Handle<Component>> comps;
    for (const auto& c : n.components_) comps.emplace_back(c.get());
    for (auto& h : comps) {
      if (Component* c = h.Get()) c->RunDestroy();
    }
    std::vector<Handle<Node>> kids;
    for (const auto& k : n.children_) kids.emplace_back(k.get());
    for (auto& h : kids) {
      if (Node* k = h.Get()) self(*k, self);
    }
  };
  Handle<Node> handle(node);
  runHooks(*node, runHooks);
  if (Node* still = handle.Get()) {
    std::unique_ptr<Node> owned = still->Detach();
    owned.reset();
  }
}

const Time& CurrentTime() {
  static const Time kNone{};
  return Engine::Current() != nullptr ? Engine::Current()->GetTime() : kNone;
}

void Destroy(Node* node) {
  if (node != nullptr && node->GetScene() != nullptr) node->GetScene()->GetEngine().Destroy(node);
}

void Destroy(Component* component) {
  if (component != nullptr && component->GetNode() != nullptr && component->GetNode()->GetScene() != nullptr) {
    component->GetNode()->GetScene()->GetEngine().Destroy(component);
  }
}

}  // namespace engine
