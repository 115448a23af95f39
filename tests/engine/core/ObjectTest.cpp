/*
 * Covers two kinds of identity: handles that read as null once their object is destroyed, and
 * freshly made GUID strings. Both must stay unique, even when memory is reused or many are made in
 * a row.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Guid.h"
#include "engine/core/Object.h"

namespace {

struct Thing : engine::Object {};

TEST(Handle, ReadsNullOnceTheTargetIsGoneEvenWhenItsSlotIsReused) {
  auto first = std::make_unique<Thing>();
  engine::Handle<Thing> h(first.get());
  // Copied now, because the object cannot be asked once it is destroyed.
  const auto id = first->GetInstanceID();
  EXPECT_EQ(h.Get(), first.get());
  first.reset();
  EXPECT_FALSE(h);
  auto second = std::make_unique<Thing>();  // likely takes the freed slot
  EXPECT_FALSE(h) << "a stale handle must never see the new occupant";
  EXPECT_NE(second->GetInstanceID(), id) << "instance ids are never reused";
  EXPECT_FALSE(engine::Handle<Thing>());
  EXPECT_FALSE(engine::Handle<Thing>(nullptr));
}

TEST(Guid, IsFreshLowerCaseAndWellFormed) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string g = engine::NewGuid();
    ASSERT_TRUE(engine::IsGuid(g)) << g;
    // Index 14 is the first digit of the third group, where a random (version 4) GUID carries a 4.
    EXPECT_EQ(g[14], '4');
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 1000u);
  // The refused texts are in upper case, without dashes, one digit short, with an underscore as
  // the last separator, and empty.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b", true},
      {"3F2B8C1E-9A4D-4E6F-8B7A-1C2D3E4F5A6B", false},
      {"3f2b8c1e9a4d4e6f8b7a1c2d3e4f5a6b", false},
      {"3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6", false},
      {"3f2b8c1e-9a4d-4e6f-8b7a_1c2d3e4f5a6b", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::IsGuid(c.text), c.ok);
  }
}

}  // namespace
