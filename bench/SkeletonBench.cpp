/*
 * Measures the processor cost of animating skeleton figures: a frame of 50 looping ones, the same
 * with crossfades running, and the making of a single one. The benchmarks build a synthetic
 * skeleton in code; figures share that data but keep their own pose, playback state and quads.
 * Within a frame, time advances first, then the pose is applied, world transforms follow and quads
 * come last, because later steps work on what earlier ones left in the figure. Building the
 * skeleton stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace {

constexpr int kFigures = 50;
constexpr int kBones = 40;
constexpr int kSlots = 60;
constexpr float kFrame = 1.0f / 60.0f;

// A character-sized skeleton: a back with four limbs of bones, 60 slots (some bones carry two),
// every bone keyed in rotation, translation and scale, a few slots swapping and tinting.
std::shared_ptr<const engine::SkeletonData> MakeCharacterData() {
  auto data = std::make_shared<engine::SkeletonData>("bench/Character");
  // Bone 1 hangs on the root, bone 2 on bone 1 and so on up to 8; bone 9 starts again at the root.
  // The last chain, 33 to 39, has seven bones. A parent's index is lower than its child's, so
  // parents are added first.
  for (int i = 0; i < kBones; ++i) {
    engine::BoneData bone;
    bone.name = "bone" + std::to_string(i);
    // Five chains of eight under the root: back, arms and legs.
    bone.parent = i == 0 ? -1 : (i % 8 == 1 ? 0 : i - 1);
    bone.length = 0.3f;
    bone.x = i == 0 ? 0.0f : 0.3f;
    // Spreads the angles from -45 to 44 without random numbers, so runs stay comparable: bone 3
    // gets 111 % 90 - 45 = -24.
    bone.rotation = static_cast<float>((i * 37) % 90) - 45.0f;
    (void)data->AddBone(bone);
  }
  auto skin = std::make_shared<engine::Skin>("default");
  for (int i = 0; i < kSlots; ++i) {
    engine::SlotData slot;
    slot.name = "slot" + std::to_string(i);
    // Slots 40 to 59 wrap round to bones 0 to 19, which are the ones that carry two.
    slot.bone = i % kBones;
    slot.attachmentName = "part" + std::to_string(i);
    (void)data->AddSlot(slot);
    // Both attachments are registered under the names the slot timelines below switch between,
    // such as part6 and part6_alt. Change the naming in both places or the keys will name
    // attachments the skin does not have.
    for (int variant = 0; variant < 2; ++variant) {
      engine::RegionAttachment::Params params;
      params.name = variant == 0 ? slot.attachmentName : slot.attachmentName + "_alt";
      params.sprite = "bench/" + params.name;
      params.x = 0.15f;
      params.rotation = 10.0f;
      params.width = 0.3f;
      params.height = 0.1f;
      skin->SetAttachment(i, params.name, std::make_shared<const engine::RegionAttachment>(params));
    }
  }
  (void)data->AddSkin(skin);
  (void)data->AddEvent({"step", 0, 0.0f, ""});

  for (const char* name : {"idle", "wave"}) {
    // The shift goes inside the sine, so bone b in "wave" gets the values bone b + 1 would have in
    // "idle". The two poses therefore differ, and a crossfade has something to blend.
    const float phase = std::string(name) == "idle" ? 0.0f : 1.0f;
    engine::Animation animation(name, 2.0f);
    for (int b = 0; b < kBones; ++b) {
      engine::BoneTimeline timeline;
      timeline.bone = b;
      // Five keys at 0, 0.5, 1, 1.5 and 2 seconds, the last on the animation's length.
      for (int k = 0; k <= 4; ++k) {
        const float t = 0.5f * static_cast<float>(k);
        const float wave = std::sin(static_cast<float>(k + b) + phase);
        timeline.rotate.push_back({t, 20.0f * wave, {}});
        timeline.translate.push_back({t, {0.02f * wave, 0.01f * wave}, {}});
        timeline.scale.push_back({t, {1.0f + 0.05f * wave, 1.0f}, {}});
      }
      animation.AddBoneTimeline(std::move(timeline));
    }
    for (int s = 0; s < kSlots; s += 6) {
      engine::SlotTimeline timeline;
      timeline.slot = s;
      const std::string part = "part" + std::to_string(s);
      // The alternative part shows from 0.7 to 0.9 seconds. The first and last keys name the same
      // part, so looping causes no extra swap.
      timeline.attachment = {{0.0f, part}, {0.7f, part + "_alt"}, {0.9f, part}};
      timeline.color = {{0.0f, engine::Color{1, 1, 1, 1}, {}}, {1.0f, engine::Color{1, 0.5f, 0.5f, 1}, {}},
                        {2.0f, engine::Color{1, 1, 1, 1}, {}}};
      animation.AddSlotTimeline(std::move(timeline));
    }
    animation.SetEvents({{"step", 0, 0.0f, "", 0.5f}, {"step", 0, 0.0f, "", 1.5f}});
    (void)data->AddAnimation(std::move(animation));
  }
  return data;
}

struct Figure {
  explicit Figure(const std::shared_ptr<const engine::SkeletonData>& data) : skeleton(data), state(data) {}
  engine::Skeleton skeleton;
  engine::AnimationState state;
  engine::SkeletonGeometry geometry;
};

// Figures are held by pointer, so they keep their addresses while the vector grows.
std::vector<std::unique_ptr<Figure>> MakeFigures(const std::shared_ptr<const engine::SkeletonData>& data) {
  std::vector<std::unique_ptr<Figure>> figures;
  for (int i = 0; i < kFigures; ++i) {
    auto figure = std::make_unique<Figure>(data);
    figure->state.SetAnimation(0, "idle", true);
    // The last figure starts at 49 * 0.037 = 1.813 seconds, still inside the first two-second
    // loop.
    figure->state.Update(0.037f * static_cast<float>(i));  // out of step with each other
    figures.push_back(std::move(figure));
  }
  return figures;
}

// One frame of the room: every figure advanced, posed, its world transforms and quads updated.
void Frame(std::vector<std::unique_ptr<Figure>>& figures, std::int64_t& quads) {
  for (auto& f : figures) {
    f->state.Update(kFrame);
    f->state.Apply(f->skeleton);
    f->skeleton.UpdateWorldTransform();
    f->geometry.Build(f->skeleton, glm::mat4(1.0f));
    // Adds to the caller's running total, which is not reset between frames.
    quads += static_cast<std::int64_t>(f->geometry.Quads().size());
  }
}

// 50 figures of 40 bones and 60 slots, one frame per iteration (time per iteration = per frame).
void BM_FiftyFiguresPerFrame(benchmark::State& state) {
  auto data = MakeCharacterData();
  auto figures = MakeFigures(data);
  std::int64_t quads = 0;
  for (auto _ : state) {
    Frame(figures, quads);
    benchmark::DoNotOptimize(quads);
  }
  // The total covers all iterations, so it is divided by their number to give the quads of one
  // frame.
  state.counters["quads/frame"] = benchmark::Counter(static_cast<double>(quads) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FiftyFiguresPerFrame)->Unit(benchmark::kMicrosecond);

// The same with every figure crossfading between two animations all the time.
void BM_FiftyFiguresMixingPerFrame(benchmark::State& state) {
  auto data = MakeCharacterData();
  auto figures = MakeFigures(data);
  for (auto& f : figures) f->state.SetDefaultMix(10.0f);  // never finishes within the run
  int frame = 0;
  std::int64_t quads = 0;
  for (auto _ : state) {
    // A switch comes every 300 frames, 5 seconds at kFrame, so a 10-second mix is about half done
    // when the next begins. The counter has already moved on when the name is chosen: 0 becomes 1
    // and picks "wave", 300 becomes 301 and picks "idle", 600 becomes 601 and picks "wave" again.
    if (frame++ % 300 == 0) {
      for (auto& f : figures) f->state.SetAnimation(0, frame % 600 == 1 ? "wave" : "idle", true);
    }
    Frame(figures, quads);
    benchmark::DoNotOptimize(quads);
  }
}
BENCHMARK(BM_FiftyFiguresMixingPerFrame)->Unit(benchmark::kMicrosecond);

// Making a figure from shared data: what spawning a character costs.
void BM_NewFigure(benchmark::State& state) {
  auto data = MakeCharacterData();
  for (auto _ : state) {
    // The figure lives for one iteration, so its destruction is timed along with its construction.
    Figure figure(data);
    figure.state.SetAnimation(0, "idle", true);
    benchmark::DoNotOptimize(figure.skeleton.Bones().data());
  }
}
BENCHMARK(BM_NewFigure)->Unit(benchmark::kMicrosecond);

}  // namespace
