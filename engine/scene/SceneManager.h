#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"

namespace engine {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Progress runs to 0.9 while the scene's data is read, waits there while
// activation is held back, and reaches 1 once the scene is built and active.
class SceneLoadOperation {
 public:
  struct State {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    float progress = 0.0f;
    bool done = false;
    bool allowActivation = true;
    std::string error;
    std::shared_ptr<const TemplateData> data;  // null for scenes built in code
    bool dataReady = false;
    Scene* scene = nullptr;
  };

  SceneLoadOperation() = default;
  explicit SceneLoadOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  bool IsDone() const { return !state_ || state_->done; }
  bool Ok() const { return state_ && state_->done && state_->error.empty(); }
  float Progress() const { return state_ ? state_->progress : 1.0f; }
  const std::string& Error() const { return state_->error; }
  void SetAllowSceneActivation(bool allow) const {
    if (state_) state_->allowActivation = allow;
  }
  bool AllowSceneActivation() const { return state_ && state_->allowActivation; }
  Scene* GetScene() const { return state_ ? state_->scene : nullptr; }

 private:
  std::shared_ptr<State> state_;
};

// Loads scenes by name: from code builders registered by name, else from scenes/<name>.json.
// Loads asked for during a frame happen at the end of that frame, never under a running component.
class SceneManager {
 public:
  using Builder = std::function<Status(Scene&)>;
  using LoadedListener = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

  ComponentRegistry& Registry() { return registry_; }
  TemplateLibrary& Templates() { return templates_; }
  const Instantiator& GetInstantiator() const { return instantiator_; }

  void RegisterBuilder(std::string name, Builder builder);
  bool HasScene(const std::string& name) const;

  // Outside a frame the scene is built now; inside one, at the end of the frame.
  SceneLoadOperation LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  SceneLoadOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads a loaded scene by name (at the end of the frame when inside one).
  void UnloadScene(const std::string& name);

  Scene* ActiveScene() const;
  std::string ActiveSceneName() const;

  std::uint64_t AddLoadedListener(LoadedListener listener);
  void RemoveLoadedListener(std::uint64_t id);

  // Instantiates a template by key now (synchronous read when not cached): for tools and tests.
  Result<Node*> InstantiateNow(const std::string& key, Scene& scene, Node* parent = nullptr);

  // Called by the engine at the end of every frame.
  void ProcessPending();

 private:
  void Activate(SceneLoadOperation::State& op);

  Engine& engine_;
  ComponentRegistry registry_;
  TemplateLibrary templates_;
  Instantiator instantiator_;
  std::map<std::string, Builder> builders_;
  std::vector<std::shared_ptr<SceneLoadOperation::State>> pending_;
  std::vector<std::string> pendingUnloads_;
  std::vector<std::pair<std::uint64_t, LoadedListener>> listeners_;
  std::uint64_t nextListener_ = 1;
};

}  // namespace engine
