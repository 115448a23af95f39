/*
 * Runs the rig builder on a tiny lamp written to a temporary folder and examines what it leaves on
 * disk. The good case loads the produced skeleton with the engine, wears two skins and compares
 * world positions with the drawings, then checks the recoloured SVG and both atlas manifests. The
 * failing cases spoil one input file at a time and compare the first reported error word for word.
 * Inputs, outputs and intermediate files share one folder, which goes away with the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetManager.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tests/support/TestSupport.h"
#include "tools/atlas/AtlasManifest.h"
#include "tools/rig/RigBuilder.h"

namespace {

namespace fs = std::filesystem;

// A lamp: a base and an arm bone turned 90 degrees, a shade whose pivot marks the arm's origin,
// a bulb drawn in the figure's own frame, and one recolourable skin.
const char* kRig = R"({"name": "Lamp",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 0.5, "y": 1.0, "rotation": 90}],
  "slots": [{"name": "Shade", "bone": "arm"}, {"name": "Bulb", "bone": "arm"}],
  "variants": {"word": "Fill", "recolour": [{"#eeeeee": "#ff0000"}, {"#eeeeee": "#00ff00"}]},
  "icons": {"atlas": "lamp-icons", "outside": ["Shade"], "skip": ["Bulb/Off"]}})";
// 0.4 x 0.2 world units, pivot at its bottom-left corner.
const char* kShade =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" data-pivot="0 0"><rect width="40" height="20" fill="#eeeeee"/></svg>)";
// 0.2 x 0.2 world units whose top-left corner stands at (0.4, 1.3) in the figure.
const char* kBulb =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="40 -130 20 20" data-frame="figure"><circle cx="50" cy="-120" r="10" fill="#ffcc00"/></svg>)";

// Writes a complete, valid lamp, so that a test needs to change just the file it is about. The
// folder is declared before the options that point into it. Scale 1 alone keeps the atlas output
// to a single set.
struct Fixture {
  testsupport::TempDir dir;
  rig::RigOptions options;
  Fixture() {
    dir.Write("lamp/rig.json", kRig);
    dir.Write("lamp/skins/Shade/ShadeFill/Shade.svg", kShade);
    dir.Write("lamp/skins/Bulb/On/Bulb.svg", kBulb);
    dir.Write("lamp/skins/Bulb/Off/Bulb.svg", kBulb);
    dir.Write("lamp/anims/switch.anim", "bone arm rotate 0 0, 0.5 -20\nevent 0.25 click int=1\n");
    options.input = dir.Path() / "lamp";
    options.skeletonOut = dir.Path() / "out/skeletons/Lamp.json";
    options.atlasOut = dir.Path() / "out/atlases";
    options.work = dir.Path() / "work";
    options.scales = {1};
  }
  // Spells a path inside the temporary folder with forward slashes, the form in which the expected
  // messages name files.
  std::string Error(const std::string& relative) const { return (dir.Path() / relative).generic_string(); }
};

TEST(RigBuilder, PlacesPartsOnTheirBonesAndWritesVariantsIconsAndAtlases) {
  Fixture f;
  const rig::RigReport report = rig::BuildRig(f.options);
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  auto data = engine::LoadSkeletonFile(f.dir.Path() / "out", "skeletons/Lamp");
  ASSERT_TRUE(data) << data.error();
  // default first, then the folders in order, each variant after its base.
  std::vector<std::string> skins;
  // ShadeFill contains the variant word "Fill" and there are two recolour maps, so Shade1 and
  // Shade2 follow it. The bulb skins lack the word and get no variants.
  for (const auto& s : (*data)->Skins()) skins.push_back(s->Name());
  EXPECT_EQ(skins, (std::vector<std::string>{"default", "Bulb/Off", "Bulb/On", "Shade/ShadeFill", "Shade/Shade1",
                                             "Shade/Shade2"}));
  EXPECT_NE((*data)->FindEvent("click"), nullptr);

  // Worn on the setup pose, each part's corners land where it was drawn.
  engine::Skeleton skeleton(*data);
  // The two skins fill different slots, so they are merged into one look to have both parts on at
  // once.
  auto worn = std::make_shared<engine::Skin>("look");
  worn->AddSkin(*(*data)->FindSkin("Shade/ShadeFill"));
  worn->AddSkin(*(*data)->FindSkin("Bulb/On"));
  skeleton.SetSkin(worn);
  skeleton.SetToSetupPose();
  // Comes after the skin and the pose, because the corners below are compared in world space.
  skeleton.UpdateWorldTransform();
  const engine::Bone& arm = *skeleton.FindBone("arm");
  struct Expect {
    const char* slot;
    glm::vec2 bottomLeft, topRight;
  };
  // At 100 drawing units to one world unit, the 40 x 20 shade starts at the arm's origin (0.5,
  // 1.0) and ends at (0.9, 1.2). The bulb's box spans x 40 to 60 and y -130 to -110; with y
  // flipped that is (0.4, 1.1) to (0.6, 1.3). The arm is turned by 90 degrees, so upright results
  // show that the builder cancelled its rotation.
  for (const Expect& e : {Expect{"Shade", {0.5f, 1.0f}, {0.9f, 1.2f}}, Expect{"Bulb", {0.4f, 1.1f}, {0.6f, 1.3f}}}) {
    SCOPED_TRACE(e.slot);
    const engine::RegionAttachment* a = skeleton.FindSlot(e.slot)->Attachment();
    ASSERT_NE(a, nullptr);
    // Corners 0 and 2 are opposite ones, which is enough to catch a wrong place, size or quarter
    // turn.
    const glm::vec2 bl = arm.LocalToWorld(a->Corners()[0]);
    const glm::vec2 tr = arm.LocalToWorld(a->Corners()[2]);
    EXPECT_NEAR(bl.x, e.bottomLeft.x, 1e-4f);
    EXPECT_NEAR(bl.y, e.bottomLeft.y, 1e-4f);
    EXPECT_NEAR(tr.x, e.topRight.x, 1e-4f);
    EXPECT_NEAR(tr.y, e.topRight.y, 1e-4f);
  }

  // The variants are the base recoloured.
  std::ifstream variant(f.options.work / "variants/Shade/Shade2/Shade.svg");
  std::stringstream text;
  text << variant.rdbuf();
  // Shade2 takes the second recolour map, so the base grey must be gone and green must stand in
  // its place.
  EXPECT_NE(text.str().find("#00ff00"), std::string::npos);
  EXPECT_EQ(text.str().find("#eeeeee"), std::string::npos);

  // Parts in the rig's atlas; icons for items (not variants, not skipped), outside pictures for the outside groups.
  auto parts = atlas::ReadManifest(f.options.atlasOut / "lamp.json");
  ASSERT_TRUE(parts) << parts.error();
  // The sprite name joins rig, group, skin and part with dots, which keeps equally named parts of
  // different skins apart.
  EXPECT_EQ(parts->sprites.count("Lamp.Shade.Shade2.Shade"), 1u);
  auto icons = atlas::ReadManifest(f.options.atlasOut / "lamp-icons.json");
  ASSERT_TRUE(icons) << icons.error();
  std::vector<std::string> iconNames;
  for (const auto& [name, sprite] : icons->sprites) iconNames.push_back(name);
  EXPECT_EQ(iconNames, (std::vector<std::string>{"Bulb-On", "Shade-ShadeFill", "Shade-ShadeFillOutside"}));
}

TEST(RigBuilder, ReportsABrokenInputWithItsFileAndKey) {
  struct Case {
    const char* name;
    const char* file;
    const char* content;
    const char* errorFile;  // relative to the temp folder
    const char* error;      // after "RIG: <file>: "
  };
  // In four cases the file replaces a valid one; Lid.svg is added beside the valid bulb. For the
  // animation the expected file part also carries the line number, "switch.anim:1".
  const Case cases[] = {
      {"unknown parent", "lamp/rig.json",
       R"({"name": "Lamp", "bones": [{"name": "root"}, {"name": "arm", "parent": "base"}], "slots": [{"name": "Shade", "bone": "arm"}]})",
       "lamp/rig.json", "bone 'arm': parent 'base' is not defined before it"},
      {"unknown field", "lamp/rig.json", R"({"name": "Lamp", "bone": []})", "lamp/rig.json",
       "bone: unknown field (name, bones, slots, events, mix, variants, icons)"},
      {"part for no slot", "lamp/skins/Bulb/On/Lid.svg", kBulb, "lamp/skins/Bulb/On/Lid.svg",
       "slot 'Lid': no such slot in rig.json"},
      {"part without a place", "lamp/skins/Bulb/On/Bulb.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><rect width="20" height="20"/></svg>)",
       "lamp/skins/Bulb/On/Bulb.svg",
       "pivot: the part says neither where its bone is (data-pivot or a #pivot element) nor data-frame=\"figure\""},
      {"animation of no bone", "lamp/anims/switch.anim", "bone stand rotate 0 0", "lamp/anims/switch.anim:1",
       "bone 'stand': no such bone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps one case's broken file or output from reaching the next.
    Fixture f;
    f.dir.Write(c.file, c.content);
    const rig::RigReport report = rig::BuildRig(f.options);
    ASSERT_FALSE(report.Ok());
    EXPECT_EQ(report.errors.front(), "RIG: " + f.Error(c.errorFile) + ": " + c.error);
    // A failed build must not leave a skeleton behind that could be taken for a good result.
    EXPECT_FALSE(fs::exists(f.options.skeletonOut));
  }
}

}  // namespace
