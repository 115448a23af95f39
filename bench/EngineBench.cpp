/*
 * Measures two engine costs with a small test component: building nodes from a JSON template, and
 * running whole frames over a scene full of components. Each benchmark sets up its own engine
 * outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace {

// A typical small object: a few fields, a reference into its own tree.
struct Prop : engine::Component {
  float weight = 1.0f;
  bool isHaveChildren = false;
  engine::Node* container = nullptr;
  std::vector<engine::Node*> slots;
  int ticks = 0;
  // The names here are the keys under "fields" in kPropTemplate; the two have to be changed
  // together.
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("weight", &Prop::weight)
        .Field("isHaveChildren", &Prop::isHaveChildren)
        .Field("container", &Prop::container)
        .Field("slots", &Prop::slots);
  }
  void Update() override { ++ticks; }
};

constexpr const char* kPropTemplate = R"({"format": 1, "root": {
  "name": "Prop", "layer": 6,
  "components": [{"type": "Prop", "fields": {"weight": 0.5, "isHaveChildren": true, "container": "Contain",
                  "slots": ["Contain/Slot0", "Contain/Slot1"]}}],
  "children": [{"name": "Sprite"}, {"name": "Contain", "children": [{"name": "Slot0"}, {"name": "Slot1"}]},
               {"name": "Foot", "position": [0, -0.5]}]}})";

void BM_InstantiateFromTemplate(benchmark::State& state) {
  const auto dir = engine::MakeTempDir("plumvale-bench");
  std::filesystem::create_directories(dir / "templates");
  // The temporary stream closes at the end of this statement, so the file is complete before Get
  // looks for it.
  std::ofstream(dir / "templates" / "Prop.json") << kPropTemplate;
  engine::Engine eng;
  eng.SetAssetRoot(dir);
  eng.Scenes().Registry().Register<Prop>("Prop");
  // Fetched once before the loop, so finding the template is not part of the timing.
  auto data = eng.Scenes().Templates().Get("Prop");
  const auto& instantiator = eng.Scenes().GetInstantiator();
  for (auto _ : state) {
    engine::Scene& scene = eng.CreateScene("Bench");
    for (int i = 0; i < state.range(0); ++i) {
      auto made = instantiator.Instantiate(**data, scene);
      benchmark::DoNotOptimize(made);
    }
    // Unloading keeps nodes from piling up across iterations, and the pause keeps its cost out of
    // the result; creating the scene stays in.
    state.PauseTiming();
    eng.UnloadScene(scene);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantiateFromTemplate)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RunComponentsForFrames(benchmark::State& state) {
  engine::Engine eng;
  engine::Scene& scene = eng.CreateScene("Bench");
  // The scene is fixed at 1,000 nodes; the benchmark's argument is the number of frames per
  // iteration.
  for (int i = 0; i < 1000; ++i) scene.CreateNode("N")->AddComponent<Prop>();
  for (auto _ : state) {
    eng.RunFrames(static_cast<int>(state.range(0)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // An inverted rate is time divided by count: 2 iterations of 1,000 frames in 4 s give 0.002 s
  // per frame.
  state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                      benchmark::Counter::kIs1000);
}
BENCHMARK(BM_RunComponentsForFrames)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
