#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace skeletontest {

// A small stick figure made for the tests (not the game's art):
//   root (0,0) > hip (0,1) > arm (0.5 right of the hip, pointing up) > hand (0.5 along the arm)
//   slots back to front: body, arm, eye, hat (the hat slot shows "hat" when a skin has one)
//   skins: default (body, arm, eye_open, eye_closed), Hat/Red, Hat/Blue, Eye/Sleepy
//   animations:
//     wave   1 s: arm rotates 0 -> +40 (0.5 s) -> 0; events step@0, sound@0.5 (int 2)
//     blink  1 s: eye shows eye_closed from 0.25 to 0.5
//     raise  0.5 s: arm +80, constant        lower 0.5 s: arm -20, constant
//     walk   1 s: hip x 0 -> 2; events step@0.25, step@0.75
//     tint   1 s: arm colour red -> blue
//     swap   0.5 s: arm drawn behind the body from 0.25 on
//     late   1 s: arm +30 from 0.5 on (nothing before its first key)
inline constexpr const char* kTestFigureJson = R"({
  "format": 1,
  "bones": [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 1},
    {"name": "arm", "parent": "hip", "x": 0.5, "rotation": 90, "length": 0.5},
    {"name": "hand", "parent": "arm", "x": 0.5}
  ],
  "slots": [
    {"name": "body", "bone": "hip", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "#ff8000"},
    {"name": "eye", "bone": "hip", "attachment": "eye_open"},
    {"name": "hat", "bone": "hip", "attachment": "hat"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "sprite": "figure/body", "width": 0.6, "height": 1.0},
      {"slot": "arm", "name": "arm", "sprite": "figure/arm", "x": 0.25, "width": 0.5, "height": 0.1},
      {"slot": "eye", "name": "eye_open", "sprite": "figure/eye_open", "y": 0.3, "width": 0.1, "height": 0.1},
      {"slot": "eye", "name": "eye_closed", "sprite": "figure/eye_closed", "y": 0.3, "width": 0.1, "height": 0.02}
    ]},
    {"name": "Hat/Red", "attachments": [
      {"slot": "hat", "name": "hat", "sprite": "hats/red", "y": 0.6, "width": 0.4, "height": 0.2}
    ]},
    {"name": "Hat/Blue", "attachments": [
      {"slot": "hat", "name": "hat", "sprite": "hats/blue", "y": 0.6, "width": 0.4, "height": 0.3}
    ]},
    {"name": "Eye/Sleepy", "attachments": [
      {"slot": "eye", "name": "eye_open", "sprite": "eyes/sleepy", "y": 0.3, "width": 0.1, "height": 0.05}
    ]}
  ],
  "events": [{"name": "step", "int": 7}, {"name": "sound", "string": "pop"}],
  "animations": [
    {"name": "wave", "duration": 1,
     "bones": [{"bone": "arm", "rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 40}, {"time": 1, "value": 0}]}],
     "events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "sound", "int": 2}]},
    {"name": "blink", "duration": 1,
     "slots": [{"slot": "eye", "attachment": [{"time": 0.25, "name": "eye_closed"}, {"time": 0.5, "name": "eye_open"}]}]},
    {"name": "raise", "duration": 0.5, "bones": [{"bone": "arm", "rotate": [{"time": 0, "value": 80}]}]},
    {"name": "lower", "duration": 0.5, "bones": [{"bone": "arm", "rotate": [{"time": 0, "value": -20}]}]},
    {"name": "walk", "duration": 1,
     "bones": [{"bone": "hip", "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": 0}]}],
     "events": [{"time": 0.25, "name": "step"}, {"time": 0.75, "name": "step"}]},
    {"name": "tint", "duration": 1,
     "slots": [{"slot": "arm", "color": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": "#0000ff"}]}]},
    {"name": "swap", "duration": 0.5, "drawOrder": [{"time": 0.25, "offsets": [{"slot": "arm", "offset": -1}]}]},
    {"name": "late", "duration": 1, "bones": [{"bone": "arm", "rotate": [{"time": 0.5, "value": 30}]}]}
  ]
})";

inline std::shared_ptr<const engine::SkeletonData> LoadTestFigure() {
  auto data = engine::ReadSkeletonJson(kTestFigureJson, "skeletons/TestFigure.json");
  EXPECT_TRUE(data.ok()) << (data.ok() ? "" : data.error());
  if (!data.ok()) return engine::SkeletonData::Empty();
  return std::move(*data);
}

}  // namespace skeletontest
