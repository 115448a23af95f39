/*
 * Runs scene loads as a queue of shared operation states. A load first gets its data, from a code
 * builder or through the template library, and is then activated: old scenes go if the mode is
 * Single, a new scene is created and filled, and listeners are told. Outside a frame LoadScene
 * does all this at once; otherwise operations wait in pending_ until ProcessPending takes them
 * from the front. The constructor also teaches the asset manager to decode templates and scene
 * files, so asynchronous loads share the same template caches.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// What the asset manager decodes for a scene: its merged file.
struct SceneFileAsset {
  std::shared_ptr<const TemplateData> data;
};
}  // namespace

// instantiator_ is handed registry_, which is declared before it and so already exists here.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), templates_(engine.Assets().Root()), instantiator_(registry_) {
  // Templates are read and merged on asset workers; instances are built on the main thread.
  engine_.Assets().RegisterDecoder<TemplateData>(
      [this](const std::filesystem::path& root, const std::string& key) -> Result<std::shared_ptr<void>> {
        (void)root;
        auto data = templates_.Get(key);
        if (!data) return Error{data.error()};
        // The cast only fits the asset manager's untyped pointer. The object is the one the
        // template cache hands to other callers, so it must still be treated as read-only.
        return std::shared_ptr<void>(std::const_pointer_cast<TemplateData>(*data));
      },
      /*searchesRoots=*/false);
  engine_.Assets().RegisterCacheLookup<TemplateData>([this](const std::string& key) {
    return std::shared_ptr<void>(std::const_pointer_cast<TemplateData>(templates_.Cached(key)));
  });
  engine_.Assets().RegisterDecoder<SceneFileAsset>(
      [this](const std::filesystem::path& root, const std::string& key) -> Result<std::shared_ptr<void>> {
        (void)root;
        auto data = templates_.GetScene(key);
        if (!data) return Error{data.error()};
        return std::shared_ptr<void>(std::make_shared<SceneFileAsset>(SceneFileAsset{*data}));
      },
      /*searchesRoots=*/false);
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterBuilder(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) const {
  if (builders_.count(name) != 0) return true;
  return AssetManager::ResolvePath(engine_.Assets().Root() / "scenes", name, {".json"}).ok();
}

SceneLoadOperation SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation::State>();
  op->name = name;
  op->mode = mode;
  // A builder wins over a file of the same name, and then no file is read.
  if (builders_.count(name) == 0) {
    auto data = templates_.GetScene(name);
    if (!data) {
      op->error = data.error();
      op->done = true;
      op->progress = 1.0f;
      LogLine() << "SCENE: cannot load '" << name << "': " << op->error;
      return SceneLoadOperation(op);
    }
    op->data = *data;
  }
  op->dataReady = true;
  op->progress = 0.9f;
  // The data has been read by now even inside a frame; only the activation is put off.
  if (engine_.InFrame()) {
    pending_.push_back(op);
  } else {
    Activate(*op);
  }
  return SceneLoadOperation(op);
}

SceneLoadOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation::State>();
  op->name = name;
  op->mode = mode;
  // Queued before its data arrives, so the load keeps its place among later requests.
  pending_.push_back(op);
  if (builders_.count(name) != 0) {
    op->dataReady = true;
    op->progress = 0.9f;
    return SceneLoadOperation(op);
  }
  auto handle = engine_.Assets().LoadAsync<SceneFileAsset>(name);
  // The callback holds op by shared pointer, so the state outlives a caller that drops its
  // operation.
  handle.OnDone([this, op, handle] {
    if (handle.Ok()) {
      op->data = handle.Get()->data;
    } else {
      op->error = handle.Error();
    }
    // Set on failure too: otherwise the operation would block the queue forever. Activate then
    // reports the error and marks it done.
    op->dataReady = true;
    op->progress = 0.9f;
    engine_.Assets().Release(handle);
  });
  return SceneLoadOperation(op);
}

void SceneManager::UnloadScene(const std::string& name) {
  if (engine_.InFrame()) {
    pendingUnloads_.push_back(name);
    return;
  }
  if (Scene* scene = engine_.FindScene(name)) engine_.UnloadScene(*scene);
}

void SceneManager::ProcessPending() {
  // Unloads come before activations, so a name in both lists is dropped first and then loaded
  // afresh.
  for (auto names = std::move(pendingUnloads_); const auto& name : names) {
    if (Scene* scene = engine_.FindScene(name)) engine_.UnloadScene(*scene);
  }
  pendingUnloads_.clear();
  // One activation per frame, in the order asked; later loads wait their turn.
  while (!pending_.empty()) {
    auto op = pending_.front();
    // A front entry that is still reading or held back also holds up everything queued behind it.
    if (!op->dataReady || !op->allowActivation) break;
    // Taken out before activation, because a builder or listener may queue more loads; the local
    // op keeps the state alive.
    pending_.erase(pending_.begin());
    Activate(*op);
    // Additive loads do not end the loop. With Additive A, Single B and Additive C queued and
    // ready, A and B activate now and C on the next call.
    if (op->mode == LoadSceneMode::Single) break;
  }
}

void SceneManager::Activate(SceneLoadOperation::State& op) {
  if (!op.error.empty()) {
    LogLine() << "SCENE: cannot load '" << op.name << "': " << op.error;
    op.done = true;
    op.progress = 1.0f;
    return;
  }
  if (op.mode == LoadSceneMode::Single) {
    // Everything but the persistent scene goes, newest first.
    std::vector<Scene*> old;
    // Collected first, so that no scene is unloaded while the engine's list is being walked.
    for (const auto& s : engine_.LoadedScenes()) {
      if (s->Name() != "DontDestroyOnLoad") old.push_back(s.get());
    }
    std::reverse(old.begin(), old.end());
    for (Scene* s : old) engine_.UnloadScene(*s);
  }
  Scene& scene = engine_.CreateScene(op.name);
  // An additive scene becomes active only when nothing but the persistent scene could be. This
  // comes before building, so code run by the build already sees the new active scene.
  if (op.mode == LoadSceneMode::Single || engine_.ActiveScene() == nullptr ||
      engine_.ActiveScene()->Name() == "DontDestroyOnLoad") {
    engine_.SetActiveScene(&scene);
  }
  Status built;
  if (auto b = builders_.find(op.name); b != builders_.end()) {
    built = b->second(scene);
  } else {
    built = instantiator_.BuildScene(*op.data, scene);
  }
  if (!built) {
    op.error = built.error();
    LogLine() << "SCENE: '" << op.name << "' failed to build: " << op.error;
  }
  // A failed build also ends with a scene, done set and the listeners called; Ok() tells the two
  // outcomes apart.
  op.scene = &scene;
  op.done = true;
  op.progress = 1.0f;
  // Listeners may add or remove listeners while they run, so a copy is walked; one removed during
  // the walk is still called this time.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(scene);
}

Scene* SceneManager::ActiveScene() const { return engine_.ActiveScene(); }

std::string SceneManager::ActiveSceneName() const {
  Scene* s = engine_.ActiveScene();
  return s != nullptr ? s->Name() : std::string();
}

std::uint64_t SceneManager::AddLoadedListener(LoadedListener listener) {
  const std::uint64_t id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveLoadedListener(std::uint64_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

Result<Node*> SceneManager::InstantiateNow(const std::string& key, Scene& scene, Node* parent) {
  auto data = templates_.Get(key);
  if (!data) return Error{data.error()};
  return instantiator_.Instantiate(**data, scene, parent);
}

}  // namespace engine
