#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace rig {

// One animation written as text, one timeline per line, keys separated by commas:
//
//   # the name is the file's: anims/wave_hand.anim is "wave_hand"
//   duration 1.2                          optional; else the last key's time
//   curve ease                            default curve of later keys: ease (the default), linear,
//                                         stepped, in, out
//   bone ArmR_Up rotate 0 0, 0.3 120 out, 0.9 120, 1.2 0
//   bone Chest translate 0 0 0, 0.6 0 0.02
//   bone Chest scale 0 1 1, 0.6 1 1.03
//   slot Cheek color 0 #ffffff00, 0.4 #ffffff
//   slot Mouth attachment 0 Mouth, 0.5 -   ("-" shows nothing)
//   order 0.2 ArmR_Up-30 HandR-30, 0.8 -  (slot and offset in the draw order; "-": the setup order)
//   event 0.1 turnon_EyeClose, 0.25 turnoff_EyeClose, 1.0 drink int=1 float=0.5 string=cup
//
// A line that ends with a comma goes on on the next line. Bone rotation is in degrees and adds to
// the setup pose, translation is in world units and adds, scale multiplies, as in the runtime.
struct TextKey {
  float time = 0.0f;
  std::vector<float> numbers;
  std::string text;                                  // attachment name, colour, event name
  std::string curve;                                 // "", "stepped" or four numbers as "x1 y1 x2 y2"
  std::vector<std::pair<std::string, int>> offsets;  // draw order
  std::optional<int> intValue;
  std::optional<float> floatValue;
  std::optional<std::string> stringValue;
  int line = 0;
};

struct TextTimeline {
  std::string kind;      // "bone", "slot", "order" or "event"
  std::string target;    // bone or slot name
  std::string property;  // rotate, translate, scale, attachment, color
  std::vector<TextKey> keys;
  int line = 0;
};

struct TextAnimation {
  std::string name;
  std::string file;  // as errors name it
  std::optional<float> duration;
  std::vector<TextTimeline> timelines;
};

struct RigNames {
  std::set<std::string> bones;
  std::set<std::string> slots;
};

// Reads one animation file. Errors name the file, the line and the key:
// "RIG: anims/wave.anim:3: bone 'ArmR': no such bone".
engine::Result<TextAnimation> ReadAnimationText(std::string_view text, const std::string& file, const std::string& name,
                                                const RigNames& names);

// Every event name the animation fires.
std::set<std::string> EventsOf(const TextAnimation& animation);

// Writes the animation in the skeleton file's form ({"name": ..., "bones": [...], ...}).
void WriteAnimationJson(const TextAnimation& animation, engine::JsonWriter& out);

}  // namespace rig
