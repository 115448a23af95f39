/*
 * Checks the animation text format from both ends. Good text goes through ReadAnimationText,
 * WriteAnimationJson and the engine's own ReadSkeletonJson, and the test looks at the engine's
 * Animation, so a mismatch between writer and runtime reader shows up as well as a parsing
 * mistake. Bad text stops at ReadAnimationText, where the whole error message is compared. Both
 * paths resolve bone and slot names against the same small name table.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/SkeletonJson.h"
#include "tools/rig/AnimationText.h"

namespace {

// Bones come first, then slots. The skeleton in Read lists the same names in the same order, so
// that slot indices mean the same on both sides: Arm is 0 and Hand is 1.
const rig::RigNames kNames{{"root", "arm"}, {"Arm", "Hand"}};

// The text through the writer and the runtime's reader, inside a skeleton of two bones and slots.
std::shared_ptr<engine::SkeletonData> Read(const std::string& text) {
  // A failure here or in the runtime's reader is recorded with its message and gives a null
  // result, so callers must check the pointer before using it.
  auto animation = rig::ReadAnimationText(text, "anims/wave.anim", "wave", kNames);
  EXPECT_TRUE(animation) << (animation ? "" : animation.error());
  if (!animation) return nullptr;
  engine::JsonWriter w;
  rig::WriteAnimationJson(*animation, w);
  std::string events;
  // The skeleton declares its events by name beside the animations, so the names the animation
  // fires are gathered into that list first, with commas between them.
  for (const std::string& e : rig::EventsOf(*animation))
    events += (events.empty() ? "" : ",") + ("{\"name\":\"" + e + "\"}");
  const std::string json =
      "{\"format\":1,\"bones\":[{\"name\":\"root\"},{\"name\":\"arm\",\"parent\":\"root\"}],"
      "\"slots\":[{\"name\":\"Arm\",\"bone\":\"arm\"},{\"name\":\"Hand\",\"bone\":\"arm\"}],\"events\":[" +
      events + "],\"animations\":[" + std::string(w.View()) + "]}";
  auto data = engine::ReadSkeletonJson(json, "test.json");
  EXPECT_TRUE(data) << (data ? "" : data.error());
  return data ? *data : nullptr;
}

TEST(AnimationText, ReadsEveryKindOfTimelineIntoWhatTheRuntimePlays) {
  auto data = Read(
      "# a wave\n"
      "duration 1.5\n"
      "bone arm rotate 0 0, 0.5 90 linear, 1 -30 stepped\n"
      "bone arm translate 0 0 0, 1 0.5 -0.25,\n"
      "  1.5 0 0\n"
      "bone arm scale 0 1 1, 1 2 0.5\n"
      "slot Hand color 0 #ffffff, 1 #ff000080\n"
      "slot Arm attachment 0.5 -, 1 Arm\n"
      "order 0.5 Arm+1, 1 -\n"
      "event 1 turnoff_EyeClose, 0.2 turnon_EyeClose, 0.8 drink int=2 float=0.5 string=cup\n");
  ASSERT_TRUE(data);
  const engine::Animation* a = data->FindAnimation("wave");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->Duration(), 1.5f);
  ASSERT_EQ(a->Bones().size(), 1u);
  const auto& bone = a->Bones()[0];
  ASSERT_EQ(bone.rotate.size(), 3u);
  // The first key names no curve, while the next two override it for themselves.
  EXPECT_EQ(bone.rotate[0].curve.type, engine::CurveType::Bezier);  // ease is the default
  EXPECT_EQ(bone.rotate[1].curve.type, engine::CurveType::Linear);
  EXPECT_EQ(bone.rotate[2].curve.type, engine::CurveType::Stepped);
  EXPECT_FLOAT_EQ(bone.rotate[2].value, -30.0f);
  ASSERT_EQ(bone.translate.size(), 3u);  // the continued line
  EXPECT_FLOAT_EQ(bone.translate[1].value.y, -0.25f);
  ASSERT_EQ(bone.scale.size(), 2u);
  EXPECT_FLOAT_EQ(bone.scale[1].value.x, 2.0f);
  ASSERT_EQ(a->Slots().size(), 2u);
  // Index 0 is Hand here, the first slot the text mentions, not slot 0 of the skeleton. The last
  // two digits of #ff000080 are alpha: 0x80 is 128, so 128/255.
  EXPECT_FLOAT_EQ(a->Slots()[0].color[1].value.a, 128.0f / 255.0f);
  // A dash in the text means no attachment and arrives as an empty name.
  EXPECT_EQ(a->Slots()[1].attachment[0].name, "");
  ASSERT_EQ(a->DrawOrder().size(), 2u);
  // The setup order is Arm (0), Hand (1). Arm+1 moves Arm one place later, which leaves Hand
  // first: {1, 0}. The dash at 1 s gives an empty list.
  EXPECT_EQ(a->DrawOrder()[0].order, (std::vector<std::int32_t>{1, 0}));
  EXPECT_TRUE(a->DrawOrder()[1].order.empty());
  // Events in time order, with their payloads.
  ASSERT_EQ(a->Events().size(), 3u);
  // The text gives the times as 1, 0.2, 0.8, so its first event must come out last.
  EXPECT_EQ(a->Events()[0].name, "turnon_EyeClose");
  EXPECT_EQ(a->Events()[1].name, "drink");
  EXPECT_EQ(a->Events()[1].intValue, 2);
  EXPECT_FLOAT_EQ(a->Events()[1].floatValue, 0.5f);
  EXPECT_EQ(a->Events()[1].stringValue, "cup");
  EXPECT_EQ(a->Events()[2].name, "turnoff_EyeClose");
}

TEST(AnimationText, NamesTheFileLineAndKeyOfWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"bone leg rotate 0 0", "RIG: anims/wave.anim:1: bone 'leg': no such bone"},
      {"\nslot Foot color 0 #ffffff", "RIG: anims/wave.anim:2: slot 'Foot': no such slot"},
      {"bone arm spin 0 0", "RIG: anims/wave.anim:1: bone 'arm': unknown property 'spin' (rotate, translate or scale)"},
      {"bone arm rotate 0 0, 1 10, 0.5 5",
       "RIG: anims/wave.anim:1: bone 'arm' rotate key 2: keys must be in time order"},
      {"bone arm translate 0 1", "RIG: anims/wave.anim:1: bone 'arm' translate key 0: needs a time, x and y"},
      {"bone arm rotate 0 ninety", "RIG: anims/wave.anim:1: bone 'arm' rotate key 0: 'ninety' is not a number"},
      {"slot Arm color 0 red",
       "RIG: anims/wave.anim:1: slot 'Arm' color key 0: needs a time and a colour #rrggbb or #rrggbbaa"},
      {"order 0 Leg+1", "RIG: anims/wave.anim:1: order key 0: no such slot 'Leg'"},
      {"event 0.5 drink int=many",
       "RIG: anims/wave.anim:1: event key 0: 'int=many' is not int=N, float=X or string=TEXT"},
      {"duration 1\nbone arm rotate 0 0, 2 5",
       "RIG: anims/wave.anim:2: bone 'arm': a key at 2 s lies after the end (duration 1)"},
      {"curve bouncy", "RIG: anims/wave.anim:1: curve: needs one of ease, linear, stepped, in, out"},
      {"wiggle arm", "RIG: anims/wave.anim:1: wiggle: unknown line (duration, curve, bone, slot, order or event)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto animation = rig::ReadAnimationText(c.text, "anims/wave.anim", "wave", kNames);
    ASSERT_FALSE(animation);
    EXPECT_EQ(animation.error(), c.error);
  }
}

}  // namespace
