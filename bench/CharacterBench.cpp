/*
 * Measures what it costs to assemble a character's look, to pick a random one, to build the skin
 * catalogue and to animate and draw forty figures. No character art is loaded: MakeCharacter
 * builds a skeleton, its skins and the catalogue's authored lists in memory, and the benchmarks
 * start from that data. The two look benchmarks wrap it in a Scene holding one figure and call its
 * skin handle directly, without running frames. The forty-figure one also needs pages of pixels
 * from AddPartPages, a camera and a backend, and times whole engine frames. Setup stays outside
 * the timed loops.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/characters/SkeletonSkinHandle.h"
#include "game/characters/SkinCatalogue.h"

namespace {

// A character-sized skeleton named like the real one: per kind the number of items the art plan
// asks for, each item a few attachments; hair with six pre-coloured variants per style.
struct Kind {
  // Serves as the folder and the start of each skin name, as in "Shirt/Shirt1", so it has to agree
  // with the names written out in the defaults and authored lists.
  std::string group;
  int items;
  std::vector<std::string> parts;  // slots of one item
  // Above zero, each item becomes a "_Fill" skin plus this many numbered skins, so 8 hair styles
  // with 6 variants make 56 skins.
  int variants = 0;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"Eye", 6, {"Eye_White_L", "Eye_White_R", "Eye_Iris_L", "Eye_Iris_R", "Eye_Lash_L", "Eye_Lash_R"}},
      {"Eyebrow", 6, {"Eyebrow_L", "Eyebrow_R"}},
      {"Mouth", 6, {"Mouth"}},
      {"Cheek", 6, {"Cheek_L", "Cheek_R"}},
      {"Hair_Back", 8, {"Hair_Back", "Hair_Back_Tail"}, 6},
      {"Hair_Front", 8, {"Hair_Front", "Hair_Front_Fringe", "Hair_Side_L", "Hair_Side_R"}, 6},
      {"Hat", 6, {"Hat"}},
      {"Wing", 4, {"Wing_L", "Wing_R"}},
      {"Shirt", 8, {"Shirt_Body", "Shirt_Arm_UL", "Shirt_Arm_UR", "Shirt_Arm_LL", "Shirt_Arm_LR"}},
      {"Jacket", 5, {"Jacket_Body", "Jacket_Arm_UL", "Jacket_Arm_UR", "Jacket_Arm_LL", "Jacket_Arm_LR"}},
      {"Skirt", 8, {"Skirt", "Skirt_Leg_L", "Skirt_Leg_R"}},
      {"Jumpsuit", 4, {"Jumpsuit_Body", "Jumpsuit_Leg_L", "Jumpsuit_Leg_R", "Jumpsuit_Arm_L", "Jumpsuit_Arm_R"}},
      {"Shoe", 6, {"Shoe_L", "Shoe_R"}},
      {"Collar", 4, {"Collar"}},
  };
  return kinds;
}

const std::vector<std::string> kBodyParts = {"Body",   "Head",   "Neck",  "Arm_UL", "Arm_UR", "Arm_LL", "Arm_LR",
                                             "Hand_L", "Hand_R", "Leg_L", "Leg_R",  "Foot_L", "Foot_R", "Nose"};

// Looks each part up by slot name, so the slots must already be in `data`. The part names both
// slot and attachment, while the sprite name carries the skin too, as in "Eye/Eye1.Eye_Lash_L",
// which keeps sprites of different skins apart.
std::shared_ptr<engine::Skin> MakeSkin(engine::SkeletonData& data, const std::string& name,
                                       const std::vector<std::string>& parts) {
  auto skin = std::make_shared<engine::Skin>(name);
  for (const std::string& part : parts) {
    engine::RegionAttachment::Params params;
    params.name = part;
    params.sprite = name + "." + part;
    params.width = 0.3f;
    params.height = 0.3f;
    skin->SetAttachment(data.FindSlotIndex(part), part, std::make_shared<const engine::RegionAttachment>(params));
  }
  return skin;
}

struct Character {
  std::shared_ptr<const engine::SkeletonData> data;
  SkinCatalogueData authored;
  std::vector<std::string> sprites;
  std::array<std::string, kSkinTypeCount> defaults{};
};

// Works in a fixed order: bone, slots, skins, then the lists that refer to skins by name. The
// skeleton stays mutable until the end and is then handed over as const, so figures can share it.
Character MakeCharacter() {
  Character c;
  auto data = std::make_shared<engine::SkeletonData>("bench/Character");
  engine::BoneData root;
  root.name = "root";
  (void)data->AddBone(root);
  // 14 body slots followed by the 41 of the kinds make 55; a slot's index is its place in this
  // list.
  std::vector<std::string> slots = kBodyParts;
  for (const Kind& k : Kinds()) slots.insert(slots.end(), k.parts.begin(), k.parts.end());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::SlotData slot;
    slot.name = slots[i];
    slot.index = static_cast<std::int32_t>(i);
    slot.attachmentName = slots[i];
    (void)data->AddSlot(slot);
  }
  (void)data->AddSkin(std::make_shared<engine::Skin>("default"));
  (void)data->AddSkin(MakeSkin(*data, "Body/Body", kBodyParts));
  c.sprites.push_back("Body-Body");
  for (const Kind& k : Kinds()) {
    for (int i = 1; i <= k.items; ++i) {
      // For Hair_Back, item 1 gives "Hair_Back1_Fill" and the skin "Hair_Back/Hair_Back1_Fill",
      // with variants "Hair_Back/Hair_Back1_1" to "_6". For Shirt it is plain "Shirt1".
      const std::string item = k.group + std::to_string(i) + (k.variants > 0 ? "_Fill" : "");
      const std::string name = k.group + "/" + item;
      (void)data->AddSkin(MakeSkin(*data, name, k.parts));
      // These names use a dash where the skin has a slash. Variants get none, so the list ends
      // with 86 names: the body and 85 items.
      c.sprites.push_back(k.group + "-" + item);
      if (k.variants > 0) c.authored.editor.listColorable.push_back(name);
      for (int v = 1; v <= k.variants; ++v) {
        const std::string variant = k.group + "/" + k.group + std::to_string(i) + "_" + std::to_string(v);
        (void)data->AddSkin(MakeSkin(*data, variant, k.parts));
        c.authored.editor.listHide.push_back(variant);
      }
    }
  }
  // Eyes have no variants, so the loop above listed none of them as colourable; this one is added
  // by hand.
  c.authored.editor.listColorable.push_back("Eye/Eye1");
  c.authored.editor.listAdsUnlock = {"Hat/Hat6", "Wing/Wing4"};
  for (int k = 0; k < 12; ++k) c.authored.colorList.push_back({static_cast<float>(k) / 12.0f, 0.4f, 0.6f, 1.0f});
  for (int k = 0; k < 6; ++k)
    c.authored.colorBodyList.push_back({1.0f, 0.6f + static_cast<float>(k) / 20.0f, 0.5f, 1.0f});
  c.authored.sizeList = {0.9f, 1.0f, 1.12f};
  // Entries go by position: the body first, then the order of Kinds(). A name must match a skin
  // added above, so the hair entries need their "_Fill" ending.
  c.defaults = {"Body/Body",
                "Eye/Eye1",
                "Eyebrow/Eyebrow1",
                "Mouth/Mouth1",
                "Cheek/Cheek1",
                "Hair_Back/Hair_Back1_Fill",
                "Hair_Front/Hair_Front1_Fill",
                "",
                "",
                "Shirt/Shirt1",
                "Jacket/Jacket1",
                "Skirt/Skirt1",
                "",
                "Shoe/Shoe1",
                "Collar/Collar1"};
  // A gentle sway, so that every frame poses the figures.
  engine::Animation idle("idle", 2.0f);
  // Turns bone 0, the only bone. The first and last keys are equal and the last falls on the 2
  // second end, so the loop closes without a jump.
  engine::BoneTimeline sway;
  sway.bone = 0;
  sway.rotate = {{0.0f, -3.0f, {}}, {1.0f, 3.0f, {}}, {2.0f, -3.0f, {}}};
  idle.AddBoneTimeline(std::move(sway));
  (void)data->AddAnimation(std::move(idle));
  c.data = std::move(data);
  return c;
}

struct Scene {
  explicit Scene(const Character& c) {
    engine::Scene& scene = engine.CreateScene("Bench");
    // The catalogue is filled before the handle exists, and the defaults are set before
    // SetDefaultSkin, which takes no argument and has to find them in place.
    engine.Module<SkinCatalogue>().Set(BuildSkinList(c.authored, c.data, c.sprites));
    engine::Node* node = scene.CreateNode("Kid");
    node->AddComponent<engine::SkeletonAnimation>()->SetSkeletonData(c.data);
    handle = node->AddComponent<SkeletonSkinHandle>();
    handle->skinDefault = c.defaults;
    handle->SetDefaultSkin();
    handle->ChangeColor(3, SkinType::HairFront);
    handle->ChangeColor(2, SkinType::Eye);
  }
  engine::Engine engine;
  // Points at a component of a node in the engine above, so it is good only as long as this Scene
  // lives.
  SkeletonSkinHandle* handle = nullptr;
};

// The whole assembly of a worn look (15 slots, about 40 attachments): base skin, combined skin,
// setup pose, tints, the jacket's cover, the size routine's first step.
void BM_AssembleLook(benchmark::State& state) {
  const Character c = MakeCharacter();
  Scene s(c);
  for (auto _ : state) {
    s.handle->UpdateCharacterSkin();
    benchmark::DoNotOptimize(s.handle->CharacterSkin());
  }
  state.counters["attachments"] = static_cast<double>(s.handle->CharacterSkin()->Size());
}
BENCHMARK(BM_AssembleLook)->Unit(benchmark::kMicrosecond);

// The creator's random button: colours, ten random slots, clothes, size, then the assembly.
void BM_RandomLook(benchmark::State& state) {
  const Character c = MakeCharacter();
  Scene s(c);
  // Seeded after the setup, so the timed looks start from the same point of the random sequence on
  // every run.
  engine::Random::Seed(7);
  for (auto _ : state) s.handle->SetRandomSkin();
}
BENCHMARK(BM_RandomLook)->Unit(benchmark::kMicrosecond);

// The catalogue as a scene builds it once, from the skeleton's skins and the known sprites.
void BM_BuildCatalogue(benchmark::State& state) {
  const Character c = MakeCharacter();
  for (auto _ : state) benchmark::DoNotOptimize(BuildSkinList(c.authored, c.data, c.sprites));
  state.counters["skins"] = static_cast<double>(c.data->Skins().size());
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMicrosecond);

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kPart = 32;  // pixels per side of every part sprite
constexpr int kPage = 512;

// Every part sprite of the skeleton as a 32 x 32 region of 512 x 512 pages, as the atlas tool packs
// them: a figure draws from the few pages its parts happen to lie on.
void AddPartPages(engine::Sprites& sprites, const engine::SkeletonData& data) {
  std::vector<std::string> names;
  for (const auto& skin : data.Skins()) {
    // Gathers the names MakeSkin gave, 555 in all with the hair variants, which fill two pages of
    // 256 and start a third.
    for (const auto& entry : skin->Entries()) names.push_back(entry.attachment->Sprite());
  }
  constexpr int kPerRow = kPage / kPart;
  constexpr int kPerPage = kPerRow * kPerRow;
  std::shared_ptr<engine::Texture> page;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Sprite 300 is number 44 on the second page: column 12, row 2, so its region starts at x 384,
    // y 64.
    const int onPage = static_cast<int>(i % kPerPage);
    if (onPage == 0) {
      engine::Image image(kPage, kPage);
      for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < kPage; ++x) {
          std::uint8_t* p = image.Pixel(x, y);
          p[0] = static_cast<std::uint8_t>(x / 2);
          p[1] = static_cast<std::uint8_t>(y / 2);
          // Differs from page to page: 0, 1 and 2 for the pages begun at sprites 0, 256 and 512.
          p[2] = static_cast<std::uint8_t>(i % 255);
          // The first three columns and rows of each cell are transparent, leaving 29 x 29 opaque
          // pixels and a gap between neighbours.
          p[3] = (x % kPart > 2 && y % kPart > 2) ? 255 : 0;
        }
      }
      page = std::make_shared<engine::Texture>(std::move(image));
    }
    engine::Sprite sprite;
    sprite.texture = page;
    sprite.x = (onPage % kPerRow) * kPart;
    sprite.y = (onPage / kPerRow) * kPart;
    sprite.width = kPart;
    sprite.height = kPart;
    sprite.pixelsPerUnit = 100.0f;
    sprites.AddSprite(names[i], sprite);
  }
}

// 40 figures with random looks across the view, each frame advanced, posed and drawn by the
// software backend at 1280 x 720; with the argument 1 every figure first repacks its look into a
// page of its own.
void BM_FortyFiguresPerFrame(benchmark::State& state) {
  const Character c = MakeCharacter();
  engine::Engine eng;
  engine::Scene& scene = eng.CreateScene("Bench");
  eng.Module<SkinCatalogue>().Set(BuildSkinList(c.authored, c.data, c.sprites));
  AddPartPages(eng.Module<engine::Sprites>(), *c.data);
  engine::Node* cameraNode = scene.CreateNode("Camera");
  cameraNode->SetPosition({0.0f, 0.0f, -20.0f});
  cameraNode->AddComponent<engine::Camera>()->SetOrthographicSize(3.6f);
  eng.Module<engine::Cameras>().SetScreenSize(kScreenWidth, kScreenHeight);
  // Seeded before the figures are made, so both arguments dress the same crowd.
  engine::Random::Seed(11);
  int repacked = 0;
  for (int i = 0; i < 40; ++i) {
    engine::Node* node = scene.CreateNode("Kid" + std::to_string(i));
    // Nine to a row, 1.5 units apart: figure 39 stands in column 3 of row 4, at x -1.5, y 3.
    node->SetPosition({-6.0f + 1.5f * static_cast<float>(i % 9), -3.0f + 1.5f * static_cast<float>(i / 9), 0.0f});
    auto* figure = node->AddComponent<engine::SkeletonAnimation>();
    figure->SetInitialAnimation("idle", true);
    figure->SetSkeletonData(c.data);
    // Starts each figure 0.05 seconds further into the sway, up to 1.95 for the last, so they do
    // not all share one pose.
    figure->State().Update(0.05f * static_cast<float>(i));
    auto* handle = node->AddComponent<SkeletonSkinHandle>();
    handle->skinDefault = c.defaults;
    handle->SetRandomSkin();
    if (state.range(0) == 1) handle->OptimizeSkin();
    // Counts by the skin actually worn, not by the argument, so the counter shows how many repacks
    // took effect.
    if (figure->Skeleton().GetSkin()->Name() == SkeletonSkinHandle::kRepackedSkinName) ++repacked;
  }
  engine::SoftwareBackend backend(kScreenWidth, kScreenHeight);
  engine::Renderer& renderer = eng.Module<engine::Renderer>();
  renderer.SetBackend(&backend);
  // Two frames run untimed, so that work done only on the first ones stays out of the result.
  eng.RunFrames(2);
  for (auto _ : state) {
    eng.Frame();
    benchmark::DoNotOptimize(backend.Frame().rgba.data());
  }
  state.counters["quads"] = renderer.LastStats().quads;
  state.counters["repacked"] = repacked;
  // The backend is declared after the engine and so is destroyed first; detaching it keeps the
  // renderer from holding a dangling pointer.
  renderer.SetBackend(nullptr);
}
BENCHMARK(BM_FortyFiguresPerFrame)->ArgName("repacked")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
