/*
 * Tests the content validator against small game folders written for the purpose. The fixture
 * starts from a folder that passes; a test then changes files or options, runs the validator again
 * and looks for a piece of text in its errors, so a failure can be traced to that one change. The
 * later tests leave the fixture out and call the function returned by GameContentChecks on folders
 * of their own, covering the interaction table, authored GUIDs, skin icons and touch boxes. Since
 * many checks run over the same folder, several tests also require an exact number of errors or
 * notes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "tests/support/TestSupport.h"
#include "tools/validate/ContentValidator.h"
#include "tools/validate/GameCatalogue.h"

namespace {

using validate::CatalogueKind;
using validate::KeyKind;
using validate::ValidateContent;
using validate::ValidateOptions;
using validate::ValidateReport;

// A component that names assets, as sprite renderers and sound sources do.
struct Look : engine::Component {
  engine::AssetRef sprite;
  engine::AssetRef sound;
  std::vector<engine::AssetRef> extras;
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    // These names are the keys that the JSON in this file may use under "fields"; the misspelt
    // "sprit" further down fails because it is not among them.
    t.Field("sprite", &Look::sprite).Field("sound", &Look::sound).Field("extras", &Look::extras);
  }
};

const char* kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";

// Builds a template with one Look component. The values are pasted in without escaping, so they
// must not contain quotes or backslashes. The default sound exists in the fixture's folder, which
// leaves the sprite as the one thing a caller varies.
std::string Template(const std::string& sprite, const std::string& sound = "audio/pop") {
  return R"({"format": 1, "root": {"name": "Root", "components": [{"type": "Look", "fields": {"sprite": ")" + sprite +
         R"(", "sound": ")" + sound + R"("}}]}})";
}

// Builds one saved object. In the cases below a role of -1 is an ordinary object, 0 a character's
// hand holder and 2 a character. The GUID is a fixed filler, the same in each record.
std::string Record(int kind, bool isStatic, int role) {
  return R"({"objectID": )" + std::to_string(kind) + R"(, "isStaticObject": )" + (isStatic ? "true" : "false") +
         R"(, "guidObject": "g", "indexHandCharacter": )" + std::to_string(role) + "}";
}

class ContentValidatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The templates and scenes below name this type, and a type that is not registered is itself
    // an error.
    registry.Register<Look>("Look");
    // A small, healthy game: one kind with template, art and sound, spawned by its seed room.
    dir.Write("templates/Cup.json", Template("Cup"));
    dir.Write("art/objects/Cup.svg", kSvg);
    dir.Write("audio/pop.ogg", "OggS");
    // The scene writes the sprite as "sprites/Cup" and the template as plain "Cup", so the passing
    // folder covers both spellings.
    dir.Write("scenes/Room.json", R"({"format": 1, "nodes": [{"name": "Shelf", "components": [{"type": "Look", "fields": {"sprite": "sprites/Cup"}}]}]})");
    dir.Write("Data/GameRoom1.json", R"({"a": )" + Record(4, false, -1) + "}");
    options.assetRoot = dir.Path();
    // Toothbrush and Towel are listed on purpose without template or art, so that tests have known
    // kinds that cannot be spawned.
    options.catalogue = std::vector<CatalogueKind>{{0, "None"}, {1, "Toothbrush"}, {4, "Cup"}, {5, "Towel"}};
  }

  // Validates with the files and options as they are at the moment of the call, so a test can
  // change either and run again.
  ValidateReport Run() const { return ValidateContent(registry, options); }

  // Looks for a part of a message, which lets tests leave out wording they do not depend on. It
  // says nothing about further errors; tests that care check the count or Ok() as well.
  static bool Mentions(const ValidateReport& r, const std::string& text) {
    for (const auto& e : r.errors) {
      if (e.find(text) != std::string::npos) return true;
    }
    return false;
  }

  testsupport::TempDir dir;
  engine::ComponentRegistry registry;
  ValidateOptions options;
};

TEST_F(ContentValidatorTest, HealthyContentPassesAndItsCoverageIsTabled) {
  const ValidateReport r = Run();
  ASSERT_TRUE(r.Ok()) << r.errors.front();
  EXPECT_EQ(r.templates, 1);
  EXPECT_EQ(r.scenes, 1);
  ASSERT_EQ(r.coverage.size(), 3u);  // None is no kind of object
  // Rows follow the catalogue's order with None left out: Toothbrush, Cup, Towel.
  EXPECT_EQ(r.coverage[0].kind.name, "Toothbrush");
  // The negated "or" requires all three flags to be false.
  EXPECT_FALSE(r.coverage[0].hasTemplate || r.coverage[0].hasArt || r.coverage[0].spawned);
  EXPECT_EQ(r.coverage[1].kind.name, "Cup");
  EXPECT_TRUE(r.coverage[1].hasTemplate && r.coverage[1].hasArt && r.coverage[1].spawned);
  const std::string text = validate::FormatReport(r);
  // Cup is the one kind with both template and art; Toothbrush and Towel have neither, which makes
  // up the 3.
  EXPECT_NE(text.find("coverage: 3 kinds: 1 with template and art, 0 template only, 0 art only, 2 neither"), std::string::npos) << text;
  EXPECT_NE(text.find(": OK"), std::string::npos);
}

TEST_F(ContentValidatorTest, ABrokenTemplateFailsWithTheEngineMessageNamingItsFile) {
  struct Case {
    const char* name;
    std::string text;
    std::string expect;
  };
  // Where the exact wording is not the point, the expected text is just a file or template name.
  const Case cases[] = {
      {"unknown component", R"({"format": 1, "root": {"name": "Root", "components": [{"type": "Spinner"}]}})",
       "TEMPLATE: templates/Bad.json: unknown component type 'Spinner'"},
      {"misspelt field", R"({"format": 1, "root": {"name": "Root", "components": [{"type": "Look", "fields": {"sprit": "Cup"}}]}})",
       "TEMPLATE: templates/Bad.json: unknown field 'sprit'"},
      {"field of the wrong type", R"({"format": 1, "root": {"name": "Root", "components": [{"type": "Look", "fields": {"sprite": 3}}]}})",
       "templates/Bad.json"},
      {"extends a template that is not there", R"({"format": 1, "extends": "Nothing", "root": {"name": "Root"}})", "Nothing"},
      {"not JSON", "{\"format\": 1,", "Bad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites the same extra file in each round while the valid Cup template stays, so the
    // errors come from the case at hand.
    dir.Write("templates/Bad.json", c.text);
    const ValidateReport r = Run();
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(Mentions(r, c.expect)) << (r.errors.empty() ? "no errors" : r.errors.front());
    EXPECT_NE(validate::FormatReport(r).find("problem"), std::string::npos);
  }
}

TEST_F(ContentValidatorTest, EveryAssetKeyMustPointAtSomethingThatExists) {
  // These files hold filler rather than real content: the test is about whether a key finds a
  // file, and the cases expect such filler to count as found.
  dir.Write("skeletons/Girl.json", "{}");
  dir.Write("fonts/Round.ttf", "font");
  dir.Write("Data/Table.json", "{}");
  dir.Write("audio/drop.wav", "RIFF");
  struct Case {
    const char* key;
    bool exists;
    const char* what;
  };
  // Keys carry no extension: "audio/pop" is found as .ogg and "audio/drop" as .wav. The third
  // column is the word the message uses for the kind of asset; a key without a folder may be a
  // sprite or a template.
  const Case cases[] = {
      {"Cup", true, "sprite or template"},          {"Cupp", false, "sprite or template"},
      {"sprites/Cup", true, "sprite"},              {"sprites/Mug", false, "sprite"},
      {"audio/pop", true, "sound"},                 {"audio/drop", true, "sound"},
      {"audio/boing", false, "sound"},              {"skeletons/Girl", true, "skeleton"},
      {"skeletons/Boy", false, "skeleton"},         {"fonts/Round", true, "font"},
      {"fonts/Square", false, "font"},              {"Data/Table", true, "file"},
      {"Data/Chair", false, "file"},                {"../outside", false, "file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // All keys go into the sprite field, even sounds and fonts, so the kind must be worked out
    // from the key and not from the field that holds it.
    dir.Write("templates/Cup.json", Template(c.key));
    const ValidateReport r = Run();
    const std::string expected = std::string("VALIDATE: templates/Cup.json: missing ") + c.what + " '" + c.key + "'";
    // Checks both directions: a missing asset must be named, and an existing one must not be.
    EXPECT_EQ(Mentions(r, expected), !c.exists) << (r.errors.empty() ? "no errors" : r.errors.front());
    EXPECT_EQ(r.Ok(), c.exists);
  }
  // A bare key may name a template (a kind's spawn key) instead of a sprite.
  dir.Write("templates/Cup.json", Template("Cup", "Saucer"));
  // The sound field now holds "Saucer", for which there is no picture, so this template is the one
  // thing that can satisfy the key.
  dir.Write("templates/Saucer.json", Template("Cup"));
  EXPECT_TRUE(Run().Ok());
}

TEST_F(ContentValidatorTest, AMissingSpriteInASceneOrInAListFieldIsFound) {
  // The list mixes a sprite that exists with one that does not, so the validator has to look at
  // the entries one by one.
  dir.Write("scenes/Room.json", R"({"format": 1, "nodes": [{"name": "Shelf", "components": [{"type": "Look", "fields": {"extras": ["Cup", "Vase"]}}]}]})");
  const ValidateReport r = Run();
  EXPECT_TRUE(Mentions(r, "VALIDATE: scenes/Room.json: missing sprite or template 'Vase'"));
  // A single error shows that "Cup" in the same list was accepted and that the template caused no
  // trouble.
  EXPECT_EQ(r.errors.size(), 1u);
}

TEST_F(ContentValidatorTest, SpritesComeFromBuiltManifestsAsWellAsSources) {
  // No drawing called Mug exists, so the first run has to fail; otherwise the pass after adding
  // the manifest would prove nothing.
  dir.Write("templates/Cup.json", Template("Mug"));
  EXPECT_FALSE(Run().Ok());
  dir.Write("atlases/objects.json",
            R"({"format": 1, "name": "objects", "scale": 1, "pixelsPerUnit": 72, "pages": ["objects-0.png"], "sprites": {"Mug": {"page": 0, "x": 2, "y": 2, "w": 8, "h": 8, "pivot": [0.5, 0]}}})");
  // The manifest's folder is named in the options, the way the output of an atlas build is handed
  // to the validator.
  options.atlasFolders.push_back(dir.Path() / "atlases");
  const ValidateReport r = Run();
  EXPECT_TRUE(r.Ok()) << r.errors.front();
}

TEST_F(ContentValidatorTest, SkeletonsComeFromTheRigToolsOutputAsWellAsSources) {
  dir.Write("templates/Cup.json", Template("Cup", "skeletons/Character"));
  EXPECT_TRUE(Mentions(Run(), "VALIDATE: templates/Cup.json: missing skeleton 'skeletons/Character'"));
  // The file lies outside the "skeletons" folder of the asset root. The key stays
  // "skeletons/Character", and the added folder stands in for that first segment.
  dir.Write("built/skeletons/Character.json", "{}");
  options.skeletonFolders.push_back(dir.Path() / "built/skeletons");
  const ValidateReport r = Run();
  EXPECT_TRUE(r.Ok()) << r.errors.front();
}

TEST_F(ContentValidatorTest, ASpriteNameTwoAtlasesDefineIsAnError) {
  // The atlas takes its name from the folder under "art", so the same file name in two folders is
  // one sprite name in two atlases.
  dir.Write("art/furniture/Cup.svg", kSvg);
  const ValidateReport r = Run();
  // Either order of the two atlas names is accepted, so the test does not depend on which folder
  // is read first.
  EXPECT_TRUE(Mentions(r, "sprite 'Cup' is in atlas 'objects' and in atlas 'furniture'") ||
              Mentions(r, "sprite 'Cup' is in atlas 'furniture' and in atlas 'objects'"))
      << (r.errors.empty() ? "no errors" : r.errors.front());
}

TEST_F(ContentValidatorTest, ASpawnedKindWithoutATemplateFails) {
  struct Case {
    const char* name;
    std::string data;
    const char* expect;  // null: passes
  };
  // Kinds 1 and 5 are in the catalogue but have no template, and 77 is not in it at all. The
  // passing cases reuse kinds 1 and 5, so it is the static flag or the role that excuses them, not
  // the kind.
  const Case cases[] = {
      {"an ordinary object of a kind without a template", R"({"a": )" + Record(1, false, -1) + "}",
       "VALIDATE: Data/GameRoom1.json: spawns Toothbrush (1) but there is no templates/Toothbrush.json"},
      {"records inside a pack's list", R"({"items": [)" + Record(5, false, -1) + "]}", "spawns Towel (5)"},
      {"a kind the catalogue does not have", R"({"a": )" + Record(77, false, -1) + "}", "spawns kind 77, which the catalogue does not have"},
      {"a static object is authored in its scene, not spawned", R"({"a": )" + Record(1, true, -1) + "}", nullptr},
      {"a character's hand holder is part of the character", R"({"a": )" + Record(1, false, 0) + "}", nullptr},
      {"a character comes from the character template", R"({"a": )" + Record(5, false, 2) + "}", nullptr},
      {"kind None is never spawned", R"({"a": )" + Record(0, false, -1) + "}", nullptr},
      {"an empty room", "{}", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the fixture's seed room, so the case's record is the only spawn data in the folder.
    dir.Write("Data/GameRoom1.json", c.data);
    const ValidateReport r = Run();
    if (c.expect == nullptr) {
      EXPECT_TRUE(r.Ok()) << r.errors.front();
    } else {
      EXPECT_TRUE(Mentions(r, c.expect)) << (r.errors.empty() ? "no errors" : r.errors.front());
    }
  }
}

TEST_F(ContentValidatorTest, WithoutACatalogueCoverageIsSkippedAndSaidSoOnce) {
  // Without a catalogue a number cannot be turned into a template name. Kinds 1 and 2 have no
  // template here, yet the run must pass, and two records must still give a single note.
  options.catalogue.reset();
  dir.Write("Data/GameRoom1.json", R"({"a": )" + Record(1, false, -1) + R"(, "b": )" + Record(2, false, -1) + "}");
  const ValidateReport r = Run();
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.coverage.empty());
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(r.notes[0], "coverage: skipped: the game has no object catalogue yet");
}

TEST(ContentValidator, KeysAreSortedByTheirFirstSegment) {
  struct Case {
    const char* key;
    KeyKind kind;
  };
  // The first segment has to match as a whole: "spritesheet/x" starts with the letters of
  // "sprites" but counts as a plain file. Keys without a slash are sprites, including those with
  // dashes or underscores.
  const Case cases[] = {
      {"Toothbrush", KeyKind::Sprite},      {"sprites/Toothbrush", KeyKind::Sprite}, {"Spoon_Fork_Holder", KeyKind::Sprite},
      {"Fridge-Open", KeyKind::Sprite},     {"audio/pop", KeyKind::Audio},           {"audio/ui/click", KeyKind::Audio},
      {"skeletons/Girl", KeyKind::Skeleton}, {"fonts/Comfortaa-Bold", KeyKind::Font}, {"Data/GameRoom1", KeyKind::File},
      {"spritesheet/x", KeyKind::File},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(validate::KindOfKey(c.key), c.kind);
  }
}

// The game's own checks read the interaction table with the game's reader and the authored
// GUIDs of every scene.
TEST(GameContentChecks, TheTableHasOneRulePerHostAndAuthoredGuidsAreTheirOwn) {
  // A host with one fixed position, "Slot0", which its child node supplies. It lets the valid
  // table place things on EggTray.
  const std::string kSlots = R"({"format": 1, "root": {"name": "EggTray", "components": [{"type": "ObjectBase", "fields": {"objectID": 430, "listTranformFixedPosition": ["Slot0"]}}], "children": [{"name": "Slot0"}]}})";
  // Writes a static object for a room. An empty GUID leaves the field out altogether, which is a
  // different case from a field with a malformed value.
  const auto staticNode = [](const std::string& name, const std::string& guid) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "ObjectBase", "fields": {"isStaticObject": true)" +
           (guid.empty() ? std::string() : R"(, "_guidString": ")" + guid + "\"") + "}}]}";
  };
  // Two different well-formed GUIDs; the cases give them to separate rooms, or the first to both
  // rooms to cause a clash.
  const std::string a = "9b2f6c1e-4d7a-4f3b-8e21-5a6c0d9e7f14";
  const std::string b = "5d3c8a2e-7b1f-4c6d-9e0a-2f4b6c8d1e37";
  struct Case {
    const char* name;
    std::string table;
    std::string room1;
    std::string room2;
    const char* expect;  // null: no problems
  };
  const std::string fine = R"({"listInteractWithOther": [{"objID": 430, "listObjectIDInteract": [429], "eventInteract": 1}]})";
  // Each failing case alters one of table, first room or second room and keeps the others valid.
  // Messages name hosts by the game's own catalogue, where 4 is BrushCup, unlike the fixture's
  // list above, where 4 is Cup. For a shared GUID the error falls on the object in the second room
  // and points back to the first.
  const Case cases[] = {
      {"healthy", fine, staticNode("Bed", a), staticNode("Sofa", b), nullptr},
      {"two rules for one host",
       R"({"listInteractWithOther": [{"objID": 430, "listObjectIDInteract": [429], "eventInteract": 1}, {"objID": 430, "listObjectIDInteract": [432]}]})",
       staticNode("Bed", a), staticNode("Sofa", b), "two rules for EggTray"},
      {"fixed positions on a host that has none", R"({"listInteractWithOther": [{"objID": 4, "listObjectIDInteract": [1], "eventInteract": 1}]})",
       staticNode("Bed", a), staticNode("Sofa", b), "BrushCup takes things onto fixed positions but its template has none"},
      {"a table the game cannot read", R"({"listInteractWithOther": [{"objID": 430, "listObjectIDInteract": 5}]})", staticNode("Bed", a), staticNode("Sofa", b),
       "Data/InteractWithOther.json"},
      {"a static object without a GUID", fine, staticNode("Bed", ""), staticNode("Sofa", b), "'Bed' is static but has no GUID of its own"},
      {"a GUID that is not one", fine, staticNode("Bed", "bed-1"), staticNode("Sofa", b), "'Bed' is static but has no GUID of its own"},
      {"two rooms share a GUID", fine, staticNode("Bed", a), staticNode("Sofa", a), "'Sofa' has the GUID of scenes/Room1.json: 'Bed'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    dir.Write("templates/EggTray.json", kSlots);
    dir.Write("Data/InteractWithOther.json", c.table);
    dir.Write("scenes/Room1.json", R"({"format": 1, "nodes": [)" + c.room1 + "]}");
    // The second room's object sits below a parent node, so the check has to go down the tree and
    // not just read the top level.
    dir.Write("scenes/Room2.json", R"({"format": 1, "nodes": [{"name": "Place", "children": [)" + c.room2 + "]}]}");
    const auto checks = validate::GameContentChecks();
    // The result is tested before it is called in the lines below.
    ASSERT_TRUE(checks);
    validate::ValidateOptions options;
    options.assetRoot = dir.Path();
    // The second argument is the set of known sprite names; the checks in this test do not need
    // one, so it is empty.
    const std::vector<std::string> errors = checks(options, {}).errors;
    if (c.expect == nullptr) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      // Exactly one error is required, so a fault must neither be reported twice nor set off an
      // unrelated check.
      ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "none" : errors.front());
      EXPECT_NE(errors.front().find(c.expect), std::string::npos) << errors.front();
    }
  }
}

}  // namespace

namespace {

// The skin catalogue's check: every item the creator would offer has an icon sprite.
TEST(GameContentChecks, AnOfferedSkinWithoutAnIconFailsAndAMissingSkeletonIsOnlyNoted) {
  // A skeleton with a default skin, a body and two eyes. The creator's icon rule is tried on the
  // eyes, one offered and one hidden by the catalogue.
  const std::string kKid = R"({"format": 1, "bones": [{"name": "root"}], "slots": [{"name": "Eye", "bone": "root"}],
    "skins": [{"name": "default", "attachments": []}, {"name": "Body/Body", "attachments": []},
              {"name": "Eye/Eye1", "attachments": [{"slot": "Eye", "name": "Eye", "sprite": "e1"}]},
              {"name": "Eye/EyeClose", "attachments": [{"slot": "Eye", "name": "Eye", "sprite": "e2"}]}]})";
  struct Case {
    const char* name;
    const char* skeletonKey;
    std::set<std::string> sprites;
    std::vector<std::string> errors;
    const char* note;  // a part of the one note expected, or null for none
  };
  // Eye1 needs the sprite "Eye-Eye1"; the hidden EyeClose needs none, and having its icon does not
  // help Eye1. In the second case the body has no icon either, yet no error is expected for it.
  // The catalogue hides two names and the note counts one: of the two, just "Eye/Gone" is absent
  // from the skeleton. "skeletons/Later" has no file, which gives a note and no error.
  const Case cases[] = {
      {"every offered item drawn", "skeletons/Kid", {"Eye-Eye1", "Body-Body"}, {}, "listHide names 1 skin(s)"},
      {"an icon missing",
       "skeletons/Kid",
       {"Eye-EyeClose"},
       {"VALIDATE: Data/SkinCatalogue.json: skin 'Eye/Eye1' is offered but has no icon sprite 'Eye-Eye1' (draw one, or "
        "list the skin in listHide)"},
       "listHide names 1 skin(s)"},
      {"the skeleton not drawn yet", "skeletons/Later", {}, {}, "skins: skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    dir.Write("skeletons/Kid.json", kKid);
    dir.Write("Data/SkinCatalogue.json",
              std::string(R"({"skeleton": ")") + c.skeletonKey + R"(", "listHide": ["Eye/EyeClose", "Eye/Gone"]})");
    validate::ValidateOptions options;
    options.assetRoot = dir.Path();
    // Here the sprite set matters: it stands for the pictures that exist, so no drawings need to
    // be written to the folder.
    const auto out = validate::GameContentChecks()(options, c.sprites);
    // The complete list is compared, so an extra error fails the case as surely as a missing one.
    EXPECT_EQ(out.errors, c.errors);
    ASSERT_EQ(out.notes.size(), c.note == nullptr ? 0u : 1u);
    if (c.note != nullptr) {
      EXPECT_NE(out.notes[0].find(c.note), std::string::npos) << out.notes[0];
    }
  }
}

}  // namespace

namespace {

// Every movable thing's touch box is at least 1 unit on its short side, unless its template says
// why it stays smaller; furniture and things that are not carried are not held to it.
TEST(GameContentChecks, AMovableThingsTouchBoxIsAtLeastOneUnitUnlessItsTemplateSaysWhy) {
  // Builds the Egg template from pieces of JSON. The box goes in front of other components and so
  // ends with a comma, while the extra root keys and extra fields follow existing ones and so
  // begin with a comma. The drag component is part of each result, which is what makes the egg a
  // movable thing.
  const auto thing = [](const std::string& box, const std::string& extra, const std::string& fields = "") {
    return R"({"format": 1, "root": {"name": "Egg")" + extra + R"(, "components": [)" + box +
           R"({"type": "ObjectBase", "fields": {"objectID": 429)" + fields + R"(}}, {"type": "DragAndDrop2D"}]}})";
  };
  // Its short side is 0.7, below the limit, though its long side of 1.2 is not; the cases that
  // excuse or exempt a box start from this one.
  const std::string small = R"({"type": "BoxCollider2D", "fields": {"size": [0.7, 1.2]}}, )";
  struct Case {
    const char* name;
    std::string egg;
    const char* expect;  // null: no problems
  };
  // The limit includes 1.0 itself. The root's scale counts: 1.2 x 1.2 scaled by 0.5 and 1 becomes
  // 0.6 x 1.2, so the width falls short. A reason excuses a small box if it has some text, and a
  // movable thing with no box at all is an error of its own.
  const Case cases[] = {
      {"one unit on each side", thing(R"({"type": "BoxCollider2D", "fields": {"size": [1.0, 1.4]}}, )", ""), nullptr},
      {"the default box is one unit", thing(R"({"type": "BoxCollider2D"}, )", ""), nullptr},
      {"a narrow box", thing(small, ""), "templates/Egg.json: touch box 0.7 x 1.2 is under 1 unit"},
      {"a box shrunk by the root's scale",
       thing(R"({"type": "BoxCollider2D", "fields": {"size": [1.2, 1.2]}}, )", R"(, "scale": [0.5, 1, 1])"),
       "touch box 0.6 x 1.2"},
      {"a narrow box whose template says why", thing(small, R"(, "_touchBox": "six stand on one shelf")"), nullptr},
      {"an empty reason is none", thing(small, R"(, "_touchBox": "")"), "touch box 0.7 x 1.2"},
      {"static furniture", thing(small, "", R"(, "isStaticObject": true)"), nullptr},
      {"no touch box at all", thing("", ""), "without a touch box on its root cannot be picked up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    dir.Write("templates/Egg.json", c.egg);
    // Not carried: no drag component, so no touch rule.
    dir.Write(
        "templates/Sign.json",
        R"({"format": 1, "root": {"name": "Sign", "components": [{"type": "BoxCollider2D", "fields": {"size": [0.2, 0.2]}}, {"type": "ObjectBase"}]}})");
    validate::ValidateOptions options;
    options.assetRoot = dir.Path();
    // The folder has no interaction table, scenes or skin catalogue, and the passing cases still
    // expect no errors, so the other checks must put up with their absence.
    const std::vector<std::string> errors = validate::GameContentChecks()(options, {}).errors;
    if (c.expect == nullptr) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      // The sign's 0.2 x 0.2 box is in the folder in each case, so a count of one also shows that
      // it was left alone.
      ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "none" : errors.front());
      EXPECT_NE(errors.front().find(c.expect), std::string::npos) << errors.front();
    }
  }
}

}  // namespace
