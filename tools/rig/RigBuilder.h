#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rig {

// One rig folder, as the rig tool reads it:
//
//   rig.json             {"name": "Character",
//                         "bones": [...],     as in the skeleton file (parents first, setup pose)
//                         "slots": [...],     {"name", "bone", "color"?}, back to front; each
//                                             slot shows the attachment named like itself
//                         "events": [...],    defaults of events ({"name", "int", "float", "string"});
//                                             events the animations fire are defined anyway
//                         "mix": {...},       as in the skeleton file
//                         "variants": {"word": "Fill", "recolour": [{"#f2ede9": "#f7a6c1"}, ...]},
//                                             a skin whose name holds the word gets one variant per
//                                             table, the word replaced by 1, 2, ..., its parts
//                                             recoloured
//                         "icons": {"atlas": "character-icons", "pixels": 128,
//                                   "outside": ["Hat", ...], "skip": ["Body/Body", ...],
//                                   "under": {"skin": "Body/Body", "colour": "#f8d0b0",
//                                             "groups": ["Eye", ...]}}}
//                                             an icon "Group-Item" per skin (not variants, not
//                                             skipped) and an outside picture "Group-ItemOutside"
//                                             per skin of the outside groups; icons of the
//                                             "under" groups show the item worn on that skin
//   skins/Group/Item/    one SVG per attachment: <Slot>.svg, or <Slot>@<Attachment>.svg for an
//                        attachment of another name; skins/default/ is the skeleton's default skin
//   anims/<name>.anim    one animation each (see AnimationText.h)
//
// A part is placed on its slot's bone in one of two ways: its pivot (data-pivot or a #pivot
// element, as the atlas tool reads it) marks the bone's origin in the setup pose; or its root says
// data-frame="figure" and its viewBox is in the figure's own space (100 user units a world unit,
// y down, the origin between the feet), so the parts of a figure are drawn where they stand.
struct RigOptions {
  std::filesystem::path input;        // the rig folder
  std::filesystem::path skeletonOut;  // the skeleton file to write
  std::filesystem::path atlasOut;     // folder for the atlas pages and manifests
  std::filesystem::path work;         // generated SVGs (variants, icons)
  std::string atlasName;              // "" : the rig's name in lower case
  std::vector<int> scales{1, 2};
};

struct RigReport {
  std::vector<std::string> errors;  // each names its file and the key in it
  int skinCount = 0;
  int animationCount = 0;
  int partCount = 0;
  int iconCount = 0;
  bool Ok() const { return errors.empty(); }
};

RigReport BuildRig(const RigOptions& options);

}  // namespace rig
