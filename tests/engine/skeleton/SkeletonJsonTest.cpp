/*
 * Feeds skeleton files to the JSON reader and checks both the data it builds and the exact message
 * it gives on refusal. Small helpers assemble a file from fragments, so each bad case can carry
 * one mistake inside otherwise valid text. Good files are checked through the shared test figure
 * and through a shorter file that relies on defaults. The last test goes through the asset key
 * instead of text in memory, where the error prefix shows how far loading got. Results carry
 * either data or an error, so they are tested with ok() before use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/SkeletonJson.h"
#include "tests/engine/skeleton/TestFigure.h"
#include "tests/support/TestSupport.h"

namespace {

// A valid file with one of each thing, and `extra` spliced into the animation "idle".
std::string File(const std::string& bones, const std::string& slots, const std::string& skins,
                 const std::string& animations, const std::string& rest = "") {
  // The arguments are the insides of arrays, without brackets, and several entries are separated
  // by commas in the argument itself. The format and the event "step" are fixed. `rest` lands
  // after the closing bracket of the animations, so it has to bring its own leading comma.
  return R"({"format": 1, "events": [{"name": "step"}], "bones": [)" + bones + R"(], "slots": [)" + slots +
         R"(], "skins": [)" + skins + R"(], "animations": [)" + animations + "]" + rest + "}";
}
// The root comes first because a parent must be defined before its children.
const std::string kBones = R"({"name": "root"}, {"name": "a", "parent": "root"})";
// Slot "s" has index 0 and slot "t" index 1; the draw order cases depend on these positions.
const std::string kSlots = R"({"name": "s", "bone": "a", "attachment": "x"}, {"name": "t", "bone": "a"})";
const std::string kSkins = R"({"name": "default", "attachments": [{"slot": "s", "name": "x", "width": 1, "height": 1}]})";
// The body is inserted after "duration", so a case that uses this helper has an explicit end at 1
// s. A key at 2 s is then an error instead of making the animation longer.
std::string Idle(const std::string& body) { return R"({"name": "idle", "duration": 1, )" + body + "}"; }

TEST(SkeletonJson, BadFilesAreRefusedWithTheFileAndThePlaceNamed) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // after "SKELETON: bad.json: "
  };
  // Cases that aim at a later section pass valid earlier ones, so the intended mistake is the one
  // reported. Indices in messages count from 0: with keys at 0.5 and 0.25, key 1 is the one out of
  // order. The truncated JSON is 13 characters long, so the parser complains at column 14. In the
  // draw order case, slot "t" is at 1 and an offset of 1 would put it at 2, past the last of two
  // places.
  const Case cases[] = {
      {"not JSON", "{\"format\": 1,", "invalid JSON at line 1, column 14: Missing a name for object member."},
      {"not an object", "[]", "expected an object at the top, got array"},
      {"no format", "{}", "'format' is missing (this build reads format 1)"},
      {"newer format", R"({"format": 2})", "unsupported format 2 (this build reads format 1)"},
      {"unknown top field", R"({"format": 1, "bone": []})", "unknown field 'bone'"},
      {"parent after child", File(R"({"name": "a", "parent": "b"}, {"name": "b"})", "", "", ""),
       "bone 'a': parent 'b' is not defined before it"},
      {"bone twice", File(R"({"name": "a"}, {"name": "a"})", "", "", ""), "bone 'a': defined twice"},
      {"bone without name", File(R"({"x": 1})", "", "", ""), "bones[0]: 'name' is missing"},
      {"number as text", File(R"({"name": "a", "x": "1"})", "", "", ""), "bone 'a': 'x' must be a number, got string"},
      {"misspelt field", File(R"({"name": "a", "rotaton": 5})", "", "", ""), "bone 'a': unknown field 'rotaton'"},
      {"slot on unknown bone", File(kBones, R"({"name": "s", "bone": "arm"})", "", ""), "slot 's': unknown bone 'arm'"},
      {"bad colour", File(kBones, R"({"name": "s", "bone": "a", "color": "#12345"})", "", ""),
       R"(slot 's': 'color' must be "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1)"},
      {"colour out of range", File(kBones, R"({"name": "s", "bone": "a", "color": [1, 2, 0]})", "", ""),
       R"(slot 's': 'color' must be "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1)"},
      {"attachment for unknown slot", File(kBones, kSlots, R"({"name": "default", "attachments": [{"slot": "u", "name": "x"}]})", ""),
       "skin 'default': attachment 'x' of slot 'u': unknown slot"},
      {"empty attachment", File(kBones, kSlots, R"({"name": "default", "attachments": [{"slot": "s", "name": "x", "width": 0}]})", ""),
       "skin 'default': attachment 'x' of slot 's': 'width' and 'height' must be more than 0"},
      {"skin twice", File(kBones, kSlots, kSkins + "," + kSkins, ""), "skin 'default': defined twice"},
      {"timeline for unknown bone", File(kBones, kSlots, kSkins, Idle(R"("bones": [{"bone": "arm_L", "rotate": []}])")),
       "animation 'idle': timeline for unknown bone 'arm_L'"},
      {"timeline for unknown slot", File(kBones, kSlots, kSkins, Idle(R"("slots": [{"slot": "tail"}])")),
       "animation 'idle': timeline for unknown slot 'tail'"},
      {"keys out of order",
       File(kBones, kSlots, kSkins, Idle(R"("bones": [{"bone": "a", "rotate": [{"time": 0.5}, {"time": 0.25}]}])")),
       "animation 'idle': bone 'a': rotate key 1: keys must be in time order"},
      {"negative time", File(kBones, kSlots, kSkins, Idle(R"("bones": [{"bone": "a", "scale": [{"time": -1}]}])")),
       "animation 'idle': bone 'a': scale key 0: 'time' must be 0 or more"},
      {"bad curve", File(kBones, kSlots, kSkins, Idle(R"("bones": [{"bone": "a", "rotate": [{"curve": [2, 0, 0.5, 1]}]}])")),
       R"(animation 'idle': bone 'a': rotate key 0: 'curve' must be "linear", "stepped" or [x1, y1, x2, y2] with x1 and x2 in 0..1)"},
      {"unknown event", File(kBones, kSlots, kSkins, Idle(R"("events": [{"time": 0.5, "name": "boom"}])")),
       "animation 'idle': key for unknown event 'boom'"},
      {"key after the end", File(kBones, kSlots, kSkins, Idle(R"("slots": [{"slot": "s", "color": [{"time": 2}]}])")),
       "animation 'idle': a key at 2 s lies after the end ('duration' 1)"},
      {"draw order off the end",
       File(kBones, kSlots, kSkins, Idle(R"("drawOrder": [{"offsets": [{"slot": "t", "offset": 1}]}])")),
       "animation 'idle': draw order key 0: the offset of slot 't' moves it outside the order or onto another moved slot"},
      {"animation twice", File(kBones, kSlots, kSkins, Idle("\"bones\": []") + "," + Idle("\"bones\": []")),
       "animation 'idle': defined twice"},
      {"mix of unknown animation",
       File(kBones, kSlots, kSkins, Idle("\"bones\": []"), R"(, "mix": {"pairs": [{"from": "idle", "to": "run"}]})"),
       "mix: pairs[0]: unknown animation 'run'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument only labels the messages here, as the text itself is already in memory.
    auto data = engine::ReadSkeletonJson(c.text, "bad.json");
    // A file that is accepted by mistake stops the test here, before an error is asked of a result
    // that has none.
    ASSERT_FALSE(data.ok());
    // The whole message is compared, so rewording an error in the reader means changing the table
    // too.
    EXPECT_EQ(data.error(), "SKELETON: bad.json: " + c.error);
  }
}

TEST(SkeletonJson, ReadsEveryPartOfAFile) {
  auto data = skeletontest::LoadTestFigure();
  EXPECT_EQ(data->Name(), "skeletons/TestFigure");
  ASSERT_EQ(data->Bones().size(), 4u);
  // Parents are stored as indices into the bone list, so bone 3 hangs from bone 2.
  EXPECT_EQ(data->Bones()[3].parent, 2);
  EXPECT_FLOAT_EQ(data->Bones()[2].rotation, 90.0f);
  EXPECT_FLOAT_EQ(data->Bones()[2].length, 0.5f);
  EXPECT_FLOAT_EQ(data->Bones()[0].scaleX, 1.0f);  // defaults
  // Colour channels become fractions of 255, so a middle value of 128 reads as about 0.502, not
  // exactly 0.5.
  EXPECT_EQ(data->FindSlot("arm")->color, (engine::Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
  EXPECT_EQ(data->FindSlot("hat")->attachmentName, "hat");

  ASSERT_NE(data->DefaultSkin(), nullptr);
  std::vector<std::string> skins;
  for (const auto& skin : data->Skins()) skins.push_back(skin->Name());
  // Skins keep the order of the file, and a slash is simply part of a skin's name.
  EXPECT_EQ(skins, (std::vector<std::string>{"default", "Hat/Red", "Hat/Blue", "Eye/Sleepy"}));
  // Attachments are looked up by slot index and name together; 1 is the arm's slot.
  const engine::RegionAttachment* arm = data->DefaultSkin()->GetAttachment(1, "arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->Sprite(), "figure/arm");
  // The arm's sprite spans 0..0.5 along its bone and 0.1 across it.
  EXPECT_NEAR(arm->Corners()[0].x, 0.0f, 1e-6f);
  // Corners 0 and 2 are opposite each other, so the two fix the whole rectangle: (0, -0.05) to
  // (0.5, 0.05). The coordinates are in the bone's space, before any pose is applied.
  EXPECT_NEAR(arm->Corners()[0].y, -0.05f, 1e-6f);
  EXPECT_NEAR(arm->Corners()[2].x, 0.5f, 1e-6f);
  EXPECT_NEAR(arm->Corners()[2].y, 0.05f, 1e-6f);

  EXPECT_EQ(data->FindEvent("sound")->stringValue, "pop");
  const engine::Animation* wave = data->FindAnimation("wave");
  // An event key takes what it leaves out from the event's definition. The second key overrides
  // the integer and inherits the string.
  ASSERT_EQ(wave->Events().size(), 2u);
  EXPECT_EQ(wave->Events()[1].intValue, 2);        // the key's own
  EXPECT_EQ(wave->Events()[1].stringValue, "pop");  // the definition's
  EXPECT_FLOAT_EQ(data->FindAnimation("raise")->Duration(), 0.5f);
}

TEST(SkeletonJson, SmallerFilesFillInDefaults) {
  // This file leaves out durations, curve types, sprite names and one direction of the mix, so the
  // values checked below for those come from the reader.
  const std::string text = File(kBones, kSlots, kSkins,
                                R"({"name": "idle", "bones": [{"bone": "a", "rotate": [{"time": 0.75, "value": 1}]}],
                                    "drawOrder": [{"time": 0.2, "offsets": [{"slot": "s", "offset": 1}]}, {"time": 0.4}]},
                                   {"name": "still"})",
                                R"(, "mix": {"default": 0.25, "pairs": [{"from": "idle", "to": "still", "duration": 0.5}]})");
  auto data = engine::ReadSkeletonJson(text, "small.json");
  ASSERT_TRUE(data.ok()) << data.error();
  const engine::Animation* idle = (*data)->FindAnimation("idle");
  // Without a "duration", the latest key in any timeline decides: the rotation key at 0.75 lies
  // after the draw order key at 0.4.
  EXPECT_FLOAT_EQ(idle->Duration(), 0.75f);  // the last key
  // An animation with no keys and no duration is valid and lasts 0 s.
  EXPECT_FLOAT_EQ((*data)->FindAnimation("still")->Duration(), 0.0f);
  // Slot "s" moves from place 0 to 0 + 1 = 1, and the slot not mentioned, "t", fills the free
  // place 0. The order lists slot indices, giving {1, 0}.
  EXPECT_EQ(idle->DrawOrder()[0].order, (std::vector<std::int32_t>{1, 0}));
  EXPECT_TRUE(idle->DrawOrder()[1].order.empty());  // back to the setup order
  EXPECT_EQ(idle->Bones()[0].rotate[0].curve.type, engine::CurveType::Linear);
  // Mix pairs have a direction. Going from "idle" to "still" uses the pair's 0.5, while the way
  // back has no pair and falls back to the default 0.25.
  EXPECT_FLOAT_EQ((*data)->GetMix("idle", "still"), 0.5f);
  EXPECT_FLOAT_EQ((*data)->GetMix("still", "idle"), 0.25f);
  // Sprites default to the attachment's name.
  EXPECT_EQ((*data)->DefaultSkin()->GetAttachment(0, "x")->Sprite(), "x");
}

TEST(SkeletonJson, FilesLoadByAssetKey) {
  testsupport::TempDir dir;
  // The file's name is the asset key plus ".json", and the loaded data carries the key without the
  // extension.
  dir.Write("skeletons/Lamp.json", File(kBones, kSlots, kSkins, Idle("\"bones\": []")));
  dir.Write("skeletons/Broken.json", R"({"format": 1, "bones": [{"name": "a", "parent": "zz"}]})");
  auto lamp = engine::LoadSkeletonFile(dir.Path(), "skeletons/Lamp");
  ASSERT_TRUE(lamp.ok()) << lamp.error();
  EXPECT_EQ((*lamp)->Name(), "skeletons/Lamp");
  auto broken = engine::LoadSkeletonFile(dir.Path(), "skeletons/Broken");
  ASSERT_FALSE(broken.ok());
  // Here the file was found and parsed, so the message names it with its extension. For a missing
  // asset there is no file to name, so the message gives the bare key followed by the asset error.
  EXPECT_EQ(broken.error(), "SKELETON: skeletons/Broken.json: bone 'a': parent 'zz' is not defined before it");
  auto missing = engine::LoadSkeletonFile(dir.Path(), "skeletons/Nothing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "SKELETON: skeletons/Nothing: ASSET: no asset for key 'skeletons/Nothing'");
}

}  // namespace
