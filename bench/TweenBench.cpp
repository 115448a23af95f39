#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame of 1,000 move tweens running at once (each sets a node's world position).
void BM_MoveTweensPerFrame(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("Bench");
  engine::Tweens& tweens = engine.Module<engine::Tweens>();
  for (int i = 0; i < 1000; ++i) {
    engine::Node* n = scene.CreateNode("Mover");
    tweens.Move(n, {static_cast<float>(i), 5.0f, 0.0f}, 1e6f).SetEase(engine::Ease::OutQuad);
  }
  for (auto _ : state) tweens.Advance(1.0f / 60.0f, 1.0f / 60.0f);
  if (tweens.ActiveCount() != 1000u) state.SkipWithError("tweens ended early");
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveTweensPerFrame)->Unit(benchmark::kMicrosecond);

// The same load arriving and finishing: 1,000 short tweens made, run to their end and swept.
void BM_MoveTweensMadeAndFinished(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("Bench");
  engine::Tweens& tweens = engine.Module<engine::Tweens>();
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 1000; ++i) nodes.push_back(scene.CreateNode("Mover"));
  for (auto _ : state) {
    for (engine::Node* n : nodes) tweens.Move(n, {1.0f, 2.0f, 0.0f}, 0.1f);
    tweens.Advance(0.1f, 0.1f);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveTweensMadeAndFinished)->Unit(benchmark::kMicrosecond);

}  // namespace
