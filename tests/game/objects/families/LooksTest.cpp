// Looks picked by saved data: a thing with sprite variants, whose saved index may come from a
// damaged or newer save, and the holiday decorations that show only while the holiday is on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/objects/families/FamilyLogLines.h"
#include "game/objects/families/FestiveSwitch.h"
#include "game/objects/families/SpriteVariant.h"
#include "game/world/GameManager.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

// Opens the small house with an envelope that has three sprite variants and checks its look two
// ways: from a record stored before the room opens, and from ShowVariant called on the running
// object. The same scene carries a Decorations node, whose active state is checked against the
// holiday link. Stored records and the link are set before OpenHouse, so that opening already
// finds them.
constexpr const char* kEnvelopeGuid = "0b1ec7a1-2222-4222-8222-0000000000a9";

// The guid goes in twice, as the component's own and in its objectData, and must equal the key the
// tests use in the store. The authored sprite, Envelope, is not in sprs, so seeing that key later
// proves that no variant was applied.
std::string EnvelopeNodes() {
  return std::string(R"({"name": "Envelope", "position": [-7, 0], "components": [
      {"type": "SpriteVariant", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
         kEnvelopeGuid + R"(", "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" + kEnvelopeGuid +
         R"("}, "spriteRender": "Envelope/Sprite", "sprs": ["Envelope0", "Envelope1", "Envelope2"]}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Envelope"}}]}]},
    {"name": "Decorations", "components": [{"type": "CheckTetOnOff"}]})";
}

struct VariantCase {
  const char* name;
  std::int32_t savedIndex;
  const char* look;
  bool logged;
};

TEST_F(ObjectsFixture, ASavedVariantIndexPicksTheLookAndOneOutOfTheListKeepsTheAuthoredOne) {
  const std::vector<VariantCase> cases = {
      {"the first", 0, "Envelope0", false},
      {"the last", 2, "Envelope2", false},
      {"one past the end", 3, "Envelope", true},
      {"negative", -1, "Envelope", true},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDictionary stored;
    ObjectData record = worldtest::Record(ObjectID::ID::None, -7, 0, "", kEnvelopeGuid);
    record.isStaticObject = true;
    record.indexSprite = c.savedIndex;
    stored.Set(kEnvelopeGuid, record);
    StoreRoom("GameRoom1", stored);
    // Capturing starts before the house opens, so a line logged while the saved index is applied
    // during opening is counted too.
    engine::LogCapture log;
    OpenHouse(EnvelopeNodes());
    Frames(1);
    auto& envelope = Get<SpriteVariant>("Envelope");
    EXPECT_EQ(envelope.spriteRender->Sprite().key, c.look);
    const std::vector<std::string> lines = log.Lines();
    const auto outOfList = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind(FamilyLog::kIndexOutOfList, 0) == 0;
    });
    EXPECT_EQ(outOfList, c.logged ? 1 : 0) << "one line, once";
    EXPECT_EQ(Store().dictObjectData.Find(kEnvelopeGuid)->indexSprite, c.savedIndex) << "the saved value is kept";
    Restart();
  }
}

TEST_F(ObjectsFixture, AVariantShownLiveIsSavedAndOneOutOfTheListIsRefused) {
  OpenHouse(EnvelopeNodes());
  auto& envelope = Get<SpriteVariant>("Envelope");
  EXPECT_TRUE(envelope.ShowVariant(1));
  EXPECT_EQ(envelope.spriteRender->Sprite().key, "Envelope1");
  EXPECT_EQ(Store().dictObjectData.Find(kEnvelopeGuid)->indexSprite, 1);
  // With three sprites, 7 is refused: the look and the record both stay at variant 1 rather than
  // going back to the authored sprite.
  EXPECT_FALSE(envelope.ShowVariant(7));
  EXPECT_EQ(envelope.spriteRender->Sprite().key, "Envelope1");
  EXPECT_EQ(Store().dictObjectData.Find(kEnvelopeGuid)->indexSprite, 1);
}

TEST_F(ObjectsFixture, HolidayDecorationsShowOnlyWhileTheHolidaySettingIsOn) {
  const struct {
    const char* name;
    int setting;  // -1: not connected
    bool shown;
  } cases[] = {{"not connected: on by default", -1, true}, {"on", 1, true}, {"off", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting is reduced to a bool captured by value, so the link does not depend on the loop
    // variable. A row with -1 assigns nothing and tests the default.
    if (c.setting >= 0) FestiveLinks::Of(Eng()).tetHoliday = [on = c.setting == 1] { return on; };
    OpenHouse(EnvelopeNodes());
    Frames(1);
    EXPECT_EQ(Find("Decorations").ActiveSelf(), c.shown);
    Restart();
  }
}

}  // namespace
}  // namespace objectstest
