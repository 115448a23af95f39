#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/save/PlainStore.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/characters/SkeletonSkinHandle.h"
#include "game/characters/SkinList.h"
#include "tests/game/characters/LookSkeleton.h"
#include "tests/support/TestSupport.h"

namespace looktest {

// An engine with open preference stores on a temporary folder, the run's catalogue built from the
// look skeleton, and figures made on demand: a node with a SkeletonAnimation of that skeleton and
// a SkeletonSkinHandle with the defaults of LookDefaults(). Random numbers are seeded with 1.
class LookTest : public testing::Test {
 protected:
  void SetUp() override;

  SkeletonSkinHandle& MakeFigure(const std::string& name = "Kid");
  engine::PlainStore& Plain();

  // The slot of the figure's skeleton of that name (fails the test when there is none).
  static const engine::Slot& SlotNamed(SkeletonSkinHandle& handle, std::string_view name);
  // The attachment sprite a slot shows, "" for none.
  static std::string SpriteIn(SkeletonSkinHandle& handle, std::string_view slot);

  testsupport::TempDir data;
  std::unique_ptr<testsupport::EngineFixture> f;
  std::shared_ptr<const engine::SkeletonData> skeleton;
  std::shared_ptr<SkinList> catalogue;
};

}  // namespace looktest
