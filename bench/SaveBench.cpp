// Cost of making preferences durable: what a Save costs the frame that calls it. Both numbers are
// dominated by fsync, so they depend on the disk far more than on the CPU.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/save/PlainStore.h"
#include "engine/save/SecureStore.h"

namespace {

// Names a scratch directory for one benchmark run and removes it with all its contents on
// destruction. The constructor only composes the path and creates nothing on disk.
class BenchDir {
 public:
  BenchDir() {
    std::string name = "plumvale-save-bench-";
    // The process id and a random number keep parallel runs, and several instances within one
    // process, from sharing a directory.
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(std::random_device{}());
    path_ = std::filesystem::temp_directory_path() / name;
  }
  ~BenchDir() {
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same directory while the other object still uses it.
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A saved room layout is about this big.
void BM_SecureStoreSave300KB(benchmark::State& state) {
  // Declared before the store so that it is destroyed after it, and the files are removed last.
  BenchDir dir;
  auto store = engine::SecureStore::Open(
      dir.Path(), engine::KeySource::FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
  if (!store) {
    state.SkipWithError(store.error().c_str());
    return;
  }
  std::mt19937 random(7);
  std::string room(300 * 1024, '\0');
  // Keeps the low byte of each draw; the fixed seed gives the same content every run.
  for (char& c : room) c = static_cast<char>(random());
  for (auto _ : state) {
    // Changes one byte so that each round stores a value different from the previous one.
    room[0] = static_cast<char>(room[0] + 1);
    (*store)->SetString("GameRoom1", room);
    if (!(*store)->Save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(room.size()));
}
BENCHMARK(BM_SecureStoreSave300KB)->Unit(benchmark::kMillisecond);

// Settings screen closing: every preference touched, one Save.
void BM_PlainStoreSave100Keys(benchmark::State& state) {
  BenchDir dir;
  auto store = engine::PlainStore::Open(dir.Path());
  if (!store) {
    state.SkipWithError(store.error().c_str());
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("setting" + std::to_string(i));
  std::int32_t round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 100; ++i) {
      const std::string key = keys[static_cast<std::size_t>(i)];
      // Mixes the types: 34 integers, 33 floats and 33 strings. All depend on round, so every key
      // changes each time; in round 1 the first three are 1, 0.5 and "1".
      switch (i % 3) {
        case 0:
          (*store)->SetInt(key, round + i);
          break;
        case 1:
          (*store)->SetFloat(key, static_cast<float>(round) * 0.5f);
          break;
        default:
          (*store)->SetString(key, std::to_string(round));
          break;
      }
    }
    if (!(*store)->Save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(BM_PlainStoreSave100Keys)->Unit(benchmark::kMillisecond);

}  // namespace
