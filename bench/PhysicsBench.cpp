#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace {

using engine::LayerBit;
using engine::Node;
using engine::RigidbodyType2D;

struct World {
  World() : scene(&engine.CreateScene("Bench")), physics(&engine.Module<engine::Physics2D>()) {}
  // Must stay declared before scene and physics: members initialise in declaration order, and both
  // of those initialisers call into engine.
  engine::Engine engine;
  engine::Scene* scene;
  engine::Physics2D* physics;

  // With a parent, the position is relative to that parent; without one, the node is created
  // directly in the scene.
  Node* Box(const char* name, glm::vec2 at, glm::vec2 size, int layer, Node* parent = nullptr) {
    Node* n = parent != nullptr ? parent->CreateChild(name) : scene->CreateNode(name);
    n->SetLocalPosition({at, 0.0f});
    n->SetLayer(layer);
    n->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return n;
  }
};

// A busy room: 1,000 resting objects (kinematic, each with an interaction trigger on a child) and
// 200 dynamic ones falling onto the floor and piling up; one carried object moves every step.
void BM_StepRoom(benchmark::State& state) {
  constexpr int kSteps = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    // A new world for each iteration puts the 200 falling boxes back in the air; building it is
    // kept out of the measured time.
    auto world = std::make_unique<World>();
    world->Box("Floor", {0.0f, -1.0f}, {200.0f, 1.0f}, 8);
    std::vector<Node*> kinematic;
    for (int i = 0; i < 1000; ++i) {
      // Ten rows of 100, from (-75, 5) for i = 0 to (73.5, 18.5) for i = 999.
      Node* n =
          world->Box("Rest", {static_cast<float>(i % 100) * 1.5f - 75.0f, static_cast<float>(i / 100) * 1.5f + 5.0f},
                     {0.5f, 0.5f}, 7);
      n->AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
      // Local position zero centres the trigger on its object, which it overlaps on all sides with
      // 0.7 against 0.5.
      world->Box("Interact", {0.0f, 0.0f}, {0.7f, 0.7f}, 12, n)
          ->GetComponent<engine::BoxCollider2D>()
          ->SetTrigger(true);
      kinematic.push_back(n);
    }
    for (int i = 0; i < 200; ++i) {
      // Ten rows of 20 starting at y = 22, above the highest resting row at 18.5.
      Node* n =
          world->Box("Drop", {static_cast<float>(i % 20) * 0.6f - 6.0f, static_cast<float>(i / 20) * 0.6f + 22.0f},
                     {0.5f, 0.5f}, 6);
      n->AddComponent<engine::Rigidbody2D>();
    }
    world->physics->Step();  // builds every fixture
    state.ResumeTiming();
    for (int step = 0; step < kSteps; ++step) {
      // With 1,000 steps and 1,000 resting nodes, each node is moved exactly once per iteration.
      Node* carried = kinematic[static_cast<std::size_t>(step % 1000)];
      carried->SetPosition(carried->Position() + glm::vec3(0.01f, 0.0f, 0.0f));
      world->physics->Step();
    }
    state.PauseTiming();
    world.reset();
    // The timer must be running again here, as the next iteration starts by pausing it.
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  // The rate is steps per second, and inverting it gives seconds per step: 3,000 steps in 6
  // seconds are 500 per second, shown as 2 ms.
  state.counters["time_per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_StepRoom)->Unit(benchmark::kMillisecond)->Iterations(3);

// A room of 500 colliders on the game's layers, probed 10,000 times straight down by 0.02 from
// points of which many rest on a surface. Arg: auto-sync of transforms before each query.
std::unique_ptr<World> ProbeRoom(std::vector<glm::vec2>& origins) {
  auto world = std::make_unique<World>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-20.0f, 20.0f);
  std::uniform_real_distribution<float> y(-5.0f, 5.0f);
  const int layers[] = {6, 7, 8, 10, 12};
  for (int i = 0; i < 500; ++i) {
    // The five layers take turns, so each gets 100 boxes.
    world->Box("Part", {x(rng), y(rng)}, {0.8f, 0.4f}, layers[i % 5]);
  }
  for (int i = 0; i < 10000; ++i) {
    origins.push_back(i % 2 == 0 ? glm::vec2(x(rng), y(rng)) : glm::vec2(x(rng), 0.2f));
  }
  // Needed for the runs with auto-sync off, which request no sync of their own before casting.
  world->physics->SyncTransforms();
  return world;
}

void BM_DownwardProbes(benchmark::State& state) {
  std::vector<glm::vec2> origins;
  auto world = ProbeRoom(origins);
  // No node moves during the loop, so the two settings differ only in what the automatic sync
  // itself costs.
  world->physics->SetAutoSyncTransforms(state.range(0) != 0);
  // Layer 12 is left out, so 100 of the 500 boxes cannot be hit.
  const std::uint32_t mask = LayerBit(6) | LayerBit(7) | LayerBit(8) | LayerBit(10);
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const glm::vec2& o : origins) {
      auto hit = world->physics->Raycast(o, {0.0f, -1.0f}, 0.02f, mask);
      hits += hit.has_value() ? 1u : 0u;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(origins.size()));
}
BENCHMARK(BM_DownwardProbes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DownwardProbesAllHits(benchmark::State& state) {
  std::vector<glm::vec2> origins;
  auto world = ProbeRoom(origins);
  world->physics->SetAutoSyncTransforms(state.range(0) != 0);
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const glm::vec2& o : origins) hits += world->physics->RaycastAll(o, {0.0f, -1.0f}, 0.02f).size();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(origins.size()));
}
BENCHMARK(BM_DownwardProbesAllHits)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The touch pick: every collider under a point where 50 of them are stacked.
void BM_OverlapPointStack(benchmark::State& state) {
  World world;
  // Centres climb from y = 0 to 0.49. The lowest box reaches up to 0.5 and the highest down to
  // -0.01, so a point at y = 0.3 lies inside all 50.
  for (int i = 0; i < 50; ++i) world.Box("Stacked", {0.0f, static_cast<float>(i) * 0.01f}, {1.0f, 1.0f}, 6);
  world.physics->SyncTransforms();
  std::size_t found = 0;
  for (auto _ : state) found += world.physics->OverlapPointAll({0.0f, 0.3f}).size();
  // Checked once after the loop, so the comparison is not timed.
  if (found != 50u * static_cast<std::size_t>(state.iterations())) state.SkipWithError("wrong count");
}
BENCHMARK(BM_OverlapPointStack)->Unit(benchmark::kMicrosecond);

}  // namespace

// A room just opened: Arg objects, each a kinematic body with a box and an interaction trigger on
// a child, laid out in rows close enough that every trigger meets a handful of neighbours. One
// iteration makes them and runs the first step, which finds every first overlap.
void BM_TriggerRoomBuilt(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    state.ResumeTiming();
    for (int i = 0; i < objects; ++i) {
      Node* n = world->Box("Object", {static_cast<float>(i % 100) * 0.6f, static_cast<float>(i / 100) * 0.6f},
                           {0.5f, 0.5f}, 7);
      n->AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
      world->Box("Interact", {0.0f, 0.0f}, {1.4f, 1.4f}, 12, n)
          ->GetComponent<engine::BoxCollider2D>()
          ->SetTrigger(true);
    }
    world->physics->Step();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TriggerRoomBuilt)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
