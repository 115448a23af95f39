/*
 * Starts a fresh engine for each look test, opens its preferences and publishes a catalogue built
 * from the small look skeleton. SetUp has to finish before a figure is made, because figures take
 * the skeleton it stores. The lookup helpers then read slots and sprites back through a figure's
 * handle.
 */
#include "tests/game/characters/LookFixture.h"

#include "engine/core/Random.h"
#include "engine/save/Preferences.h"
#include "engine/scene/Node.h"
#include "game/characters/SkinCatalogue.h"

namespace looktest {

namespace {
constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
}

void LookTest::SetUp() {
  // Seeded before the engine exists, so random looks repeat from run to run.
  engine::Random::Seed(1);
  f = std::make_unique<testsupport::EngineFixture>(data.Path());
  auto opened = f->engine.Module<engine::Preferences>().Open(data.Path(), engine::KeySource::FromHex(kKeyHex));
  ASSERT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error());
  skeleton = MakeLookSkeleton();
  catalogue = BuildSkinList(LookCatalogueData(), skeleton, LookSprites());
  f->engine.Module<SkinCatalogue>().Set(catalogue);
}

SkeletonSkinHandle& LookTest::MakeFigure(const std::string& name) {
  engine::Node* node = f->scene->CreateNode(name);
  auto* figure = node->AddComponent<engine::SkeletonAnimation>();
  figure->SetSkeletonData(skeleton);
  auto* handle = node->AddComponent<SkeletonSkinHandle>();
  handle->skinDefault = LookDefaults();
  return *handle;
}

engine::PlainStore& LookTest::Plain() { return f->engine.Module<engine::Preferences>().Plain(); }

const engine::Slot& LookTest::SlotNamed(SkeletonSkinHandle& handle, std::string_view name) {
  // EXPECT_NE does not stop the function, so a missing slot still needs something to return.
  // Static storage keeps that reference valid after the call.
  static const engine::SlotData kNoData;
  static const engine::Slot kNone{kNoData};
  engine::Skeleton* s = handle.Skeleton();
  const engine::Slot* slot = s == nullptr ? nullptr : s->FindSlot(name);
  EXPECT_NE(slot, nullptr) << name;
  return slot == nullptr ? kNone : *slot;
}

std::string LookTest::SpriteIn(SkeletonSkinHandle& handle, std::string_view slot) {
  const engine::RegionAttachment* a = SlotNamed(handle, slot).Attachment();
  return a == nullptr ? "" : a->Sprite();
}

}  // namespace looktest
