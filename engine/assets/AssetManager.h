#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Engine;

enum class AssetStatus { Loading, Ready, Failed, Released };

// The shared state of one load: filled on the main thread when the load completes.
struct AssetState {
  std::string key;
  std::type_index type{typeid(void)};
  AssetStatus status = AssetStatus::Loading;
  std::string error;
  std::shared_ptr<void> value;
  int refCount = 0;
  std::vector<std::function<void()>> onDone;
};

// A reference to an asset load. Await it from a routine (co_await Await(handle)) or poll IsDone().
template <class T>
class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<AssetState> state) : state_(std::move(state)) {}

  bool IsValid() const { return state_ != nullptr; }
  bool IsDone() const { return !state_ || state_->status != AssetStatus::Loading; }
  bool Ok() const { return state_ && state_->status == AssetStatus::Ready; }
  AssetStatus Status() const { return state_ ? state_->status : AssetStatus::Failed; }
  // The loaded asset; null while loading, after a failure and after release.
  const T* Get() const { return Ok() ? static_cast<const T*>(state_->value.get()) : nullptr; }
  std::shared_ptr<const T> Shared() const {
    return Ok() ? std::static_pointer_cast<const T>(state_->value) : nullptr;
  }
  const std::string& Error() const {
    static const std::string kNoLoad = "no load";
    return state_ ? state_->error : kNoLoad;
  }
  const std::string& Key() const {
    static const std::string kEmpty;
    return state_ ? state_->key : kEmpty;
  }
  // Runs on the main thread when the load completes (at once if it already has).
  void OnDone(std::function<void()> callback) const {
    if (!state_) return;
    if (IsDone()) {
      callback();
    } else {
      state_->onDone.push_back(std::move(callback));
    }
  }

 private:
  std::shared_ptr<AssetState> state_;
};

// Text content of a file under the asset root ("Data/GameRoom1" reads assets/Data/GameRoom1.json).
struct TextAsset {
  std::string text;
};

// Loads assets by string key, off the main thread where it helps, and completes them on the main
// thread between frames. Loads are shared and reference counted: every Load adds a reference,
// every Release takes one away, and the asset is dropped when none is left.
class AssetManager {
 public:
  // Runs on a worker thread: read and decode. Must not touch the scene.
  using Decoder = std::function<Result<std::shared_ptr<void>>(const std::filesystem::path& root, const std::string& key)>;

  explicit AssetManager(Engine& engine, int workers = 2);
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;
  ~AssetManager();

  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& Root() const { return roots_->front(); }
  // Further folders searched after the root, in order: content made at build time (texture
  // atlases) lives beside the build, not among the sources.
  void AddSearchRoot(std::filesystem::path root);
  // The first of the root and the search roots that has a file for the key (the root if none has).
  const std::filesystem::path& RootFor(const std::string& key) const;

  // A decoder that finds its files itself (templates and scenes have a library of their own) says
  // so with `searchesRoots` false: it is then given an empty root, and no folder is searched for
  // its keys, which would stat a handful of missing files for every first request.
  template <class T>
  void RegisterDecoder(Decoder decoder, bool searchesRoots = true) {
    decoders_[std::type_index(typeid(T))] = Registered{std::move(decoder), searchesRoots};
  }
  // A main-thread look into a cache of decoded assets of type T (null when the key is not there).
  // A load it answers completes at once: no file is looked for and no worker is involved, which
  // matters when a room asks for the same few templates a thousand times.
  using CacheLookup = std::function<std::shared_ptr<void>(const std::string& key)>;
  template <class T>
  void RegisterCacheLookup(CacheLookup lookup) {
    cacheLookups_[std::type_index(typeid(T))] = std::move(lookup);
  }

  template <class T>
  AssetHandle<T> LoadAsync(const std::string& key) {
    return AssetHandle<T>(Load(std::type_index(typeid(T)), key, /*synchronous=*/false));
  }
  // Loads on the calling thread; for tools and start-up data that is needed before the first frame.
  template <class T>
  AssetHandle<T> LoadNow(const std::string& key) {
    return AssetHandle<T>(Load(std::type_index(typeid(T)), key, /*synchronous=*/true));
  }
  AssetHandle<TextAsset> LoadText(const std::string& key) { return LoadAsync<TextAsset>(key); }

  template <class T>
  void Release(const std::string& key) {
    Release(std::type_index(typeid(T)), key);
  }
  template <class T>
  void Release(const AssetHandle<T>& handle) {
    Release<T>(handle.Key());
  }
  template <class T>
  int RefCount(const std::string& key) const {
    return RefCount(std::type_index(typeid(T)), key);
  }
  std::size_t LoadedCount() const { return entries_.size(); }

  // Where a key's file lives: the key as a relative path, with ".json" or ".txt" added when the
  // bare path does not exist. Keys that would leave the asset root are refused.
  static Result<std::filesystem::path> ResolvePath(const std::filesystem::path& root, const std::string& key,
                                                   std::initializer_list<const char*> extensions = {".json", ".txt"});
  static Result<std::string> ReadFile(const std::filesystem::path& path);

  // Runs `work` on a worker ahead of the loads already queued, with nothing to complete on the main
  // thread: decoding what the next frame will want (atlas pages of the first scene) while the main
  // thread does other things. WaitDecoded waits for it too; StopWorkers drops it if not started.
  void RunAhead(std::function<void()> work);

  // Blocks until every load started so far has been decoded and completed. Tests and tools only.
  void WaitAll();
  // Blocks until every load started so far has been decoded and handed to the main-thread queue
  // (its completion then runs at the next drain). Fixed-step runs call it at the start of each
  // frame, so that a run loads the same way on a fast machine and a busy one.
  void WaitDecoded();
  // Stops the workers: queued decodes are dropped and decodes in progress finish first. Loads
  // still pending never complete. The engine calls it before anything a decoder may use goes.
  void StopWorkers();

 private:
  // The root first, then the search roots. Replaced, never changed, so that a queued load keeps
  // the folders it was asked in while the worker looks among them.
  using Roots = std::vector<std::filesystem::path>;
  struct Job {
    std::shared_ptr<AssetState> state;
    Decoder decoder;
    std::shared_ptr<const Roots> roots;  // null: the decoder searches no folders
    std::function<void()> ahead;  // set instead of the others by RunAhead
  };
  static const std::filesystem::path& FindRoot(const Roots& roots, const std::string& key);

  std::shared_ptr<AssetState> Load(std::type_index type, const std::string& key, bool synchronous);
  void Release(std::type_index type, const std::string& key);
  int RefCount(std::type_index type, const std::string& key) const;
  void Complete(const std::shared_ptr<AssetState>& state, Result<std::shared_ptr<void>> result);
  void WorkerLoop();

  Engine& engine_;
  std::shared_ptr<const Roots> roots_ = std::make_shared<const Roots>(Roots(1));
  struct Registered {
    Decoder decode;
    bool searchesRoots = true;
  };
  std::map<std::type_index, Registered> decoders_;
  std::map<std::type_index, CacheLookup> cacheLookups_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<AssetState>> entries_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  int inFlight_ = 0;  // decoded or decoding but not yet completed on the main thread
  int decoding_ = 0;  // queued or decoding, not yet handed to the main thread
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine
