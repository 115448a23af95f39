#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class AssetManager;

// The skeleton file format, version 1 ("format": 1). Units are world units, y up, degrees
// anticlockwise; colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1. Objects accept only
// the fields below (a misspelt field is an error, not a silent default).
//
// {
//   "format": 1,
//   "bones": [ {"name": "root"},
//              {"name": "arm", "parent": "root", "length": 0.5, "x": 0.2, "y": 1.0,
//               "rotation": -90, "scaleX": 1, "scaleY": 1} ],          parents before children
//   "slots": [ {"name": "arm", "bone": "arm", "color": "#ffffff", "attachment": "arm"} ],
//                                                                      setup draw order, back to front
//   "skins": [ {"name": "default", "attachments": [
//                {"slot": "arm", "name": "arm", "sprite": "figure/arm", "x": 0.25, "y": 0,
//                 "rotation": 0, "scaleX": 1, "scaleY": 1, "width": 0.5, "height": 0.2,
//                 "color": "#ffffff"} ]} ],                            sprite defaults to the name
//   "events": [ {"name": "step", "int": 0, "float": 0, "string": ""} ],  defaults of each event
//   "mix": {"default": 0.1, "pairs": [{"from": "idle", "to": "sit", "duration": 0.2}]},
//   "animations": [ {"name": "wave", "duration": 1.0,                 duration defaults to the last key
//       "bones": [ {"bone": "arm",
//                   "rotate":    [{"time": 0, "value": 0, "curve": "linear"}, {"time": 0.5, "value": 30}],
//                   "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//                   "scale":     [{"time": 0, "x": 1, "y": 1, "curve": [0.25, 0, 0.75, 1]}]} ],
//       "slots": [ {"slot": "arm", "attachment": [{"time": 0.5, "name": "arm_up"}],
//                   "color": [{"time": 0, "color": "#ffffffff"}]} ],
//       "drawOrder": [ {"time": 0.5, "offsets": [{"slot": "arm", "offset": -1}]} ],  no offsets: setup order
//       "events": [ {"time": 0.5, "name": "step", "int": 1, "float": 0.5, "string": "left"} ] } ]
// }
//
// Animated values are relative to the setup pose: rotation adds degrees, translation adds world
// units, scale multiplies. Curves: "linear" (default), "stepped", or bezier control points.

// Reads a skeleton file. `what` names it in errors, which read like
// "SKELETON: skeletons/Character.json: animation 'idle': timeline for unknown bone 'arm_L'".
// The data is named `what` without its ".json".
Result<std::shared_ptr<SkeletonData>> ReadSkeletonJson(std::string_view text, std::string_view what);

// Reads the file of an asset key ("skeletons/Character" reads skeletons/Character.json under root).
Result<std::shared_ptr<SkeletonData>> LoadSkeletonFile(const std::filesystem::path& root, const std::string& key);

// Lets the asset manager load SkeletonData by key (LoadAsync<SkeletonData>("skeletons/Character")).
void RegisterSkeletonDecoder(AssetManager& assets);

}  // namespace engine
