/*
 * Turns string keys into shared, counted asset states, decoding on worker threads and completing
 * on the main thread. A request first joins an existing entry, then tries the type's cache lookup,
 * and only then decodes, either on the spot or as a queued job. A worker decodes without the lock
 * and posts the result to the engine's queue, whose drain publishes it. The mutex guards the job
 * queue, the two counters and the stop flag; entries, decoders and the current folder list stay
 * with the main thread.
 */
#include "engine/assets/AssetManager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace engine {

AssetManager::AssetManager(Engine& engine, int workers) : engine_(engine) {
  RegisterDecoder<TextAsset>([](const std::filesystem::path& root, const std::string& key) -> Result<std::shared_ptr<void>> {
    auto path = ResolvePath(root, key);
    if (!path) return Error{path.error()};
    auto text = ReadFile(*path);
    if (!text) return Error{text.error()};
    return std::shared_ptr<void>(std::make_shared<TextAsset>(TextAsset{std::move(*text)}));
  });
  // Threads start last, when every member they use is constructed and the text decoder is
  // registered.
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

AssetManager::~AssetManager() { StopWorkers(); }

void AssetManager::StopWorkers() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a worker that has just tested its wait condition cannot miss the
    // wake-up that follows.
    stopping_ = true;
    // Dropped jobs will never count themselves down. With three queued and one decoding, the count
    // goes from 4 to 1, and the running job takes it to 0.
    decoding_ -= static_cast<int>(jobs_.size());
    jobs_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  for (auto& t : workers_) {
    if (t.joinable()) t.join();
  }
  workers_.clear();
}

Result<std::filesystem::path> AssetManager::ResolvePath(const std::filesystem::path& root, const std::string& key,
                                                        std::initializer_list<const char*> extensions) {
  const std::filesystem::path relative(key);
  // Joining a path that has its own root onto the asset folder would replace the folder instead of
  // extending it.
  if (key.empty() || relative.is_absolute() || relative.has_root_name()) {
    return Error{"ASSET: invalid key '" + key + "'"};
  }
  // Compares whole path parts, so "a..b" passes, while "a/../b" is refused even though it would
  // stay inside.
  for (const auto& part : relative) {
    if (part == "..") return Error{"ASSET: key '" + key + "' leaves the asset folder"};
  }
  std::error_code ec;
  const std::filesystem::path bare = root / relative;
  if (std::filesystem::is_regular_file(bare, ec)) return bare;
  for (const char* ext : extensions) {
    std::filesystem::path withExt = bare;
    // Appends to the full name and replaces no extension: "room.v2" is tried as "room.v2.json".
    withExt += ext;
    if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
  }
  return Error{"ASSET: no asset for key '" + key + "'"};
}

Result<std::string> AssetManager::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{"ASSET: cannot read '" + path.generic_string() + "'"};
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file is no error: it sets the fail bit on the buffer, not on the input, and yields an
  // empty string.
  if (in.bad()) return Error{"ASSET: read error in '" + path.generic_string() + "'"};
  return buffer.str();
}

void AssetManager::SetRoot(std::filesystem::path root) {
  // Queued jobs share the old list and workers read it without the lock, so a changed copy takes
  // its place.
  Roots roots = *roots_;
  roots.front() = std::move(root);
  roots_ = std::make_shared<const Roots>(std::move(roots));
}

void AssetManager::AddSearchRoot(std::filesystem::path root) {
  Roots roots = *roots_;
  roots.push_back(std::move(root));
  roots_ = std::make_shared<const Roots>(std::move(roots));
}

const std::filesystem::path& AssetManager::RootFor(const std::string& key) const { return FindRoot(*roots_, key); }

const std::filesystem::path& AssetManager::FindRoot(const Roots& roots, const std::string& key) {
  // With a single folder there is nothing to choose, so the disk is not touched.
  if (roots.size() == 1) return roots.front();
  static constexpr const char* kExtensions[] = {"", ".json", ".txt", ".png", ".ogg", ".wav", ".ttf", ".otf"};
  auto has = [&key](const std::filesystem::path& root) {
    std::error_code ec;
    for (const char* ext : kExtensions) {
      std::filesystem::path candidate = root / key;
      candidate += ext;
      if (std::filesystem::is_regular_file(candidate, ec)) return true;
    }
    return false;
  };
  for (const auto& root : roots) {
    if (has(root)) return root;
  }
  return roots.front();
}

std::shared_ptr<AssetState> AssetManager::Load(std::type_index type, const std::string& key, bool synchronous) {
  auto found = entries_.find({type, key});
  if (found != entries_.end()) {
    // A failed decode keeps its entry too: asking again returns the same failure until every
    // reference has been released.
    ++found->second->refCount;
    return found->second;
  }
  auto state = std::make_shared<AssetState>();
  state->key = key;
  state->type = type;
  state->refCount = 1;
  auto decoder = decoders_.find(type);
  if (decoder == decoders_.end()) {
    state->status = AssetStatus::Failed;
    state->error = "ASSET: no loader for the type of '" + key + "'";
    LogLine() << state->error;
    return state;  // not cached: nothing to release
  }
  // Stored before decoding, so a second request for the key made meanwhile joins this load.
  entries_[{type, key}] = state;
  if (auto lookup = cacheLookups_.find(type); lookup != cacheLookups_.end()) {
    if (std::shared_ptr<void> cached = lookup->second(key)) {
      Complete(state, std::move(cached));
      return state;
    }
  }
  if (synchronous) {
    static const std::filesystem::path kNoRoot;
    Complete(state, decoder->second.decode(decoder->second.searchesRoots ? RootFor(key) : kNoRoot, key));
    return state;
  }
  {
    // The folders are searched on the worker: a first request for each of a room's kinds would
    // otherwise stat a dozen missing files on the main thread.
    std::lock_guard lock(mutex_);
    ++inFlight_;
    ++decoding_;
    jobs_.push_back(Job{state, decoder->second.decode, decoder->second.searchesRoots ? roots_ : nullptr, {}});
  }
  wake_.notify_one();
  return state;
}

// Raises only the decoding count, so WaitAll does not wait for this work. With A1, A2 and load L1
// queued, a new A3 goes in between A2 and L1.
void AssetManager::RunAhead(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    ++decoding_;
    Job job;
    job.ahead = std::move(work);
    // After the work queued ahead before it, in the order asked.
    auto at = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& queued) { return !queued.ahead; });
    jobs_.insert(at, std::move(job));
  }
  wake_.notify_one();
}

void AssetManager::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job.ahead) {
      job.ahead();
      {
        std::lock_guard lock(mutex_);
        --decoding_;
      }
      idle_.notify_all();
      continue;
    }
    static const std::filesystem::path kNoRoot;
    // The reference points into the folder list, which the job keeps alive until the decode is
    // over.
    const std::filesystem::path& root = job.roots != nullptr ? FindRoot(*job.roots, job.state->key) : kNoRoot;
    auto result = std::make_shared<Result<std::shared_ptr<void>>>(job.decoder(root, job.state->key));
    // Posted before the decoding count drops, so whoever WaitDecoded wakes finds the completion
    // already queued.
    engine_.Queue().Post([this, state = job.state, result] {
      Complete(state, std::move(*result));
      {
        std::lock_guard lock(mutex_);
        --inFlight_;
      }
      idle_.notify_all();
    });
    {
      std::lock_guard lock(mutex_);
      --decoding_;
    }
    idle_.notify_all();
  }
}

void AssetManager::Complete(const std::shared_ptr<AssetState>& state, Result<std::shared_ptr<void>> result) {
  if (state->status == AssetStatus::Released) return;  // released before it finished: drop it
  if (result) {
    state->value = std::move(*result);
    state->status = AssetStatus::Ready;
  } else {
    state->error = result.error();
    state->status = AssetStatus::Failed;
    LogLine() << state->error;
  }
  // Moved out first, because a callback may release this asset or ask for others. The status is
  // already final, so an OnDone added from a callback runs at once.
  auto callbacks = std::move(state->onDone);
  state->onDone.clear();
  for (auto& callback : callbacks) callback();
}

void AssetManager::Release(std::type_index type, const std::string& key) {
  auto found = entries_.find({type, key});
  if (found == entries_.end()) return;
  if (--found->second->refCount > 0) return;
  // A decode may still be under way with this state; the mark makes Complete discard its result. A
  // later request for the key starts afresh with a new state.
  found->second->status = AssetStatus::Released;
  found->second->value.reset();
  found->second->onDone.clear();
  entries_.erase(found);
}

int AssetManager::RefCount(std::type_index type, const std::string& key) const {
  auto found = entries_.find({type, key});
  return found == entries_.end() ? 0 : found->second->refCount;
}

void AssetManager::WaitDecoded() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return decoding_ <= 0 || stopping_; });
}

void AssetManager::WaitAll() {
  for (;;) {
    // Completions run inside this call and take the mutex themselves, so it must come before the
    // lock.
    engine_.Queue().Drain();
    std::unique_lock lock(mutex_);
    if (inFlight_ == 0) return;
    // The timeout covers a notification sent between the drain and the lock; the loop then drains
    // again.
    idle_.wait_for(lock, std::chrono::milliseconds(5));
  }
}

}  // namespace engine
