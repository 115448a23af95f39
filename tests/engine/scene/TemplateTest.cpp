/*
 * These tests write JSON templates into a temporary folder, build them through the scene manager
 * and compare the resulting nodes, fields, references and error texts with what the JSON says. A
 * key such as "Cup" leads to templates/Cup.json, which is merged with its base and nested
 * templates and then built into the fixture's scene. The component types below exist to be filled
 * that way, through the field tables they describe. Later tests use a library of their own to
 * check which merged results are shared and when they are dropped. A test that rewrites a template
 * file has to clear the cache before asking for it again.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Node;

// The fixed underlying type lets a template give the value as a plain integer: "kind": 4 in kCup
// arrives as Cup.
enum class Kind : std::int32_t { None = 0, Cup = 4 };

// Gathers one member for each kind of value the tests read, from plain numbers to lists of node
// references. The values kCup gives for weight, capacity, open, label and kind differ from the
// defaults here, so a field the loader skipped shows up as a failed check.
struct Holder : engine::Component {
  float weight = 1.0f;
  int capacity = 0;
  bool open = false;
  std::string label;
  Kind kind = Kind::None;
  glm::vec3 offset{0.0f};
  engine::Color tint;
  engine::AssetRef sprite;
  Node* container = nullptr;
  engine::Handle<Node> lid;
  std::vector<Node*> slots;
  std::vector<int> occupied;
  Holder* partner = nullptr;
  // Stays false if Awake never runs, so true proves both that the component woke and that
  // container was set by then. It is left out of Describe, so a template cannot set it.
  bool awakeSawContainer = false;

  // Self is the type whose table is being filled, not necessarily Holder. A derived type can
  // therefore pass its own table in and receive these fields in it.
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    // The strings are the keys a template uses under "fields", and they return in error paths such
    // as T/Holder.capacity. The member's type decides what JSON is accepted: capacity refuses
    // 3000000000 and occupied refuses a string.
    t.Field("weight", &Holder::weight)
        .Field("capacity", &Holder::capacity)
        .Field("open", &Holder::open)
        .Field("label", &Holder::label)
        .Field("kind", &Holder::kind)
        .Field("offset", &Holder::offset)
        .Field("tint", &Holder::tint)
        .Field("sprite", &Holder::sprite)
        .Field("container", &Holder::container)
        .Field("lid", &Holder::lid)
        .Field("slots", &Holder::slots)
        .Field("occupied", &Holder::occupied)
        .Field("partner", &Holder::partner);
  }
  void Awake() override { awakeSawContainer = container != nullptr; }
};

// A derived type describes its base's fields first and adds its own.
struct FancyHolder : Holder {
  float shine = 0.0f;
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    // Self is deduced from t, so the base's fields go into the derived type's table. Without this
    // call a template could set shine on a FancyHolder but not weight.
    Holder::Describe(t);
    t.Field("shine", &FancyHolder::shine);
  }
};

// A plain (non-component) base first, so that the component part sits at an offset: fields of
// both bases must land in the right place when read and be found there when written.
struct Note {
  std::string note;
};
// Both bases hold data, so they cannot both begin at the object's own address. A reader that
// treated one base's address as another's would write into the wrong member.
struct NotedHolder : Note, FancyHolder {
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    FancyHolder::Describe(t);
    t.Field("note", &Note::note);
  }
};

// Gives each test a fresh engine, an empty folder and the three component types. Tests may write
// their files after SetUp, since a template is read when it is first asked for.
class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f = std::make_unique<testsupport::EngineFixture>(dir.Path());
    // Registration has to come before the first Make. Type names in templates are looked up here,
    // and an unregistered one fails with "unknown component type".
    auto& reg = f->engine.Scenes().Registry();
    reg.Register<Holder>("Holder");
    reg.Register<FancyHolder>("FancyHolder");
    reg.Register<NotedHolder>("NotedHolder");
  }
  // Takes a template key, without folder or extension, and builds into the fixture's scene.
  // Failure comes back as text in the result, so callers check ok() before they dereference it.
  engine::Result<Node*> Make(const std::string& key) {
    return f->engine.Scenes().InstantiateNow(key, *f->scene);
  }
  // Declared before f so that it is destroyed after it: the engine goes away while its folder
  // still exists.
  testsupport::TempDir dir;
  std::unique_ptr<testsupport::EngineFixture> f;
};

// Shows both ways to write a reference: an object with "node", as for container, and a bare path,
// as for lid. The partner entry also names the component wanted on that node. Slot paths run
// through Inside, so they resolve only once the whole tree is known.
constexpr const char* kCup = R"({
  "format": 1,
  "root": {
    "name": "Cup", "tag": "WaterContainer", "layer": 6, "position": [1, 2], "rotation": [0, 180, 0],
    "components": [{"type": "Holder", "fields": {
      "weight": 0.5, "capacity": 3, "open": true, "label": "cup", "kind": 4, "offset": [0.1, 0.2, 0.3],
      "tint": "#ff800080", "sprite": "sprites/Cup", "container": {"node": "Inside"},
      "lid": "Lid", "slots": [{"node": "Inside/Slot0"}, {"node": "Inside/Slot1"}], "occupied": [1],
      "partner": {"node": "Lid", "component": "Holder"}}}],
    "children": [
      {"name": "Inside", "children": [{"name": "Slot0", "position": [-1, 0]}, {"name": "Slot1", "position": [1, 0]}]},
      {"name": "Lid", "active": false, "components": [{"type": "Holder", "fields": {"label": "lid"}}]}
    ]
  }
})";

TEST_F(TemplateTest, BuildsNodesComponentsFieldsAndReferences) {
  dir.Write("templates/Cup.json", kCup);
  auto made = Make("Cup");
  ASSERT_TRUE(made.ok()) << made.error();
  Node* cup = *made;
  EXPECT_EQ(cup->Tag(), "WaterContainer");
  EXPECT_EQ(cup->Layer(), 6);
  // The template gives two numbers, [1, 2], and the missing z becomes 0.
  EXPECT_EQ(cup->LocalPosition(), glm::vec3(1, 2, 0));
  auto* h = cup->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->weight, 0.5f);
  EXPECT_EQ(h->capacity, 3);
  EXPECT_TRUE(h->open);
  EXPECT_EQ(h->label, "cup");
  EXPECT_EQ(h->kind, Kind::Cup);
  EXPECT_EQ(h->offset, glm::vec3(0.1f, 0.2f, 0.3f));
  // Green is the second pair of hex digits in "#ff800080": 80 in hex is 128, so the channel is 128
  // / 255, about 0.502.
  EXPECT_FLOAT_EQ(h->tint.g, 128.0f / 255.0f);
  EXPECT_EQ(h->sprite.key, "sprites/Cup");
  EXPECT_EQ(h->container, cup->Find("Inside"));
  EXPECT_EQ(h->lid.Get(), cup->Find("Lid"));
  ASSERT_EQ(h->slots.size(), 2u);
  EXPECT_EQ(h->slots[1], cup->Find("Inside/Slot1"));
  EXPECT_EQ(h->occupied, std::vector<int>{1});
  ASSERT_NE(h->partner, nullptr);
  EXPECT_EQ(h->partner->label, "lid");
  EXPECT_TRUE(h->awakeSawContainer) << "references resolve before anything wakes";
  // A reference may point at a component that has not woken. The pointer and the label are set
  // already, but code that follows such a reference cannot count on the target's Awake having run.
  EXPECT_FALSE(h->partner->HasAwoken()) << "the lid node is authored inactive";
}

// Builds the same child template twice. The first version removes Lid while inherited fields still
// point at it, which has to fail; the second clears those fields and has to succeed.
TEST_F(TemplateTest, ExtendsMergesComponentsFieldsAndChildren) {
  dir.Write("templates/Cup.json", kCup);
  dir.Write("templates/BigCup.json", R"({
    "extends": "Cup",
    "root": {
      "name": "BigCup", "scale": [2, 2, 1],
      "components": [{"type": "Holder", "fields": {"capacity": 9}}, {"type": "FancyHolder", "fields": {"shine": 1.5, "weight": 2}}],
      "children": [{"name": "Lid", "remove": true}, {"name": "Inside", "position": [0, 1]}, {"name": "Handle"}]
    }
  })");
  dir.Write("templates/Broken.json", R"({"extends": "BigCup", "root": {"components": [{"type": "Holder", "fields": {"lid": "Lid"}}]}})");
  auto made = Make("BigCup");
  ASSERT_FALSE(made.ok()) << "the base's lid and partner references now dangle";
  // Only part of the text is compared, because lid and partner both lost their target and the
  // message may mention more than the first error.
  EXPECT_NE(made.error().find("no node at 'Lid'"), std::string::npos) << made.error();

  // A null override clears an inherited reference, where leaving the field out would keep it.
  // Components are matched by type: the Holder entry changes the inherited Holder, while
  // FancyHolder has no counterpart in Cup and is added.
  dir.Write("templates/BigCup.json", R"({
    "extends": "Cup",
    "root": {
      "name": "BigCup", "scale": [2, 2, 1],
      "components": [{"type": "Holder", "fields": {"capacity": 9, "lid": null, "partner": null}},
                     {"type": "FancyHolder", "fields": {"shine": 1.5, "weight": 2}}],
      "children": [{"name": "Lid", "remove": true}, {"name": "Inside", "position": [0, 1]}, {"name": "Handle"}]
    }
  })");
  // The library still keeps the BigCup merged for the first attempt. Clearing it makes the next
  // Make read the rewritten file.
  f->engine.Scenes().Templates().ClearCache();
  made = Make("BigCup");
  ASSERT_TRUE(made.ok()) << made.error();
  Node* big = *made;
  EXPECT_EQ(big->Name(), "BigCup");
  EXPECT_EQ(big->Tag(), "WaterContainer") << "inherited";
  auto* h = big->GetComponent<Holder>();
  // The override's 9 replaces the base's 3. The added FancyHolder sets no capacity and would show
  // 0 here.
  EXPECT_EQ(h->capacity, 9);
  EXPECT_EQ(h->label, "cup") << "fields not overridden stay";
  EXPECT_EQ(big->Find("Lid"), nullptr);
  ASSERT_NE(big->Find("Inside/Slot0"), nullptr) << "merged child keeps its own children";
  EXPECT_EQ(big->Find("Inside")->LocalPosition(), glm::vec3(0, 1, 0));
  EXPECT_NE(big->Find("Handle"), nullptr);
  auto* fancy = big->GetComponent<FancyHolder>();
  ASSERT_NE(fancy, nullptr);
  EXPECT_FLOAT_EQ(fancy->shine, 1.5f);
  EXPECT_FLOAT_EQ(fancy->weight, 2.0f) << "base fields come through the derived table";
}

TEST_F(TemplateTest, LoaderErrorsNameTheFileAndThePlace) {
  struct Case {
    const char* name;
    const char* file;
    const char* expected;
  };
  // Each row's text becomes templates/T.json in turn, and the full message is compared, so a
  // change of wording in the loader has to be made here too. Two values worth tracing: 3000000000
  // is above the int maximum of 2147483647, and the unfinished {"root": text has nine characters,
  // so its error is at column 10, just past the end.
  const Case cases[] = {
      {"unknown component", R"({"root": {"name": "T", "components": [{"type": "Holdr"}]}})",
       "TEMPLATE: templates/T.json: unknown component type 'Holdr' on node 'T'"},
      {"unknown field", R"({"root": {"name": "T", "children": [{"name": "S", "components": [{"type": "Holder", "fields": {"wieght": 1}}]}]}})",
       "TEMPLATE: templates/T.json: unknown field 'wieght' in T/S/Holder"},
      {"wrong type", R"({"root": {"name": "T", "components": [{"type": "Holder", "fields": {"weight": "heavy"}}]}})",
       "TEMPLATE: templates/T.json: T/Holder.weight: expected a number, found string"},
      {"integer out of range", R"({"root": {"name": "T", "components": [{"type": "Holder", "fields": {"capacity": 3000000000}}]}})",
       "TEMPLATE: templates/T.json: T/Holder.capacity: integer 3000000000 out of range"},
      {"dangling node reference", R"({"root": {"name": "T", "components": [{"type": "Holder", "fields": {"container": "Nope"}}]}})",
       "TEMPLATE: templates/T.json: T/Holder.container: no node at 'Nope'"},
      {"reference to a node without the component", R"({"root": {"name": "T", "children": [{"name": "C"}], "components": [{"type": "Holder", "fields": {"partner": "C"}}]}})",
       "TEMPLATE: templates/T.json: T/Holder.partner: node 'C' has no component of the field's type"},
      {"bad element in a list", R"({"root": {"name": "T", "components": [{"type": "Holder", "fields": {"occupied": [1, "two"]}}]}})",
       "TEMPLATE: templates/T.json: T/Holder.occupied[1]: expected an integer, found string"},
      {"component that is not an object", R"({"root": {"name": "T", "components": [{"type": "Holder"}, 1]}})",
       "TEMPLATE: templates/T.json: a component of node 'T' must be an object, not number"},
      {"override with a component that is not an object", R"({"extends": "Base", "root": {"components": [1]}})",
       "TEMPLATE: templates/T.json: a component of node 'B' must be an object, not number"},
      // Merging onto a base whose component list holds a number crashed the loader.
      {"override of a base with a component that is not an object", R"({"extends": "BadBase", "root": {"components": [{"a": 1}]}})",
       "TEMPLATE: templates/T.json: a component of node 'X' must be an object, not number (and 1 more)"},
      {"bad node member", R"({"root": {"name": "T", "layer": 40}})",
       "TEMPLATE: templates/T.json: 'layer' of node 'T' must be an integer from 0 to 31"},
      {"unknown node member", R"({"root": {"name": "T", "postion": [1, 2]}})",
       "TEMPLATE: templates/T.json: unknown member 'postion' in node 'T'"},
      {"not JSON", "{\"root\": ", "TEMPLATE: templates/T.json: invalid JSON at line 1, column 10: Invalid value."},
      {"no root", R"({"format": 1})", "TEMPLATE: templates/T.json: missing \"root\" node object"},
      {"future format", R"({"format": 2, "root": {}})",
       "TEMPLATE: templates/T.json: unsupported format (this game reads format 1)"},
      {"missing base", R"({"extends": "Nothing", "root": {}})",
       "TEMPLATE: no file 'templates/Nothing.json' for template 'Nothing' (extended by templates/T.json)"},
      {"cycle", R"({"extends": "T", "root": {}})", "TEMPLATE: templates refer to each other in a cycle: T -> T (extended by templates/T.json)"},
  };
  // T gives no name of its own in the row that extends this file, so it inherits "B", and that is
  // the name the expected message carries.
  dir.Write("templates/Base.json", R"({"root": {"name": "B", "components": [{"type": "Holder"}], "children": [{"name": "C"}]}})");
  // The 8 is the entry the message calls a number, since the override in T is an object. The merge
  // has to get past it for the error to be reported at all.
  dir.Write("templates/BadBase.json", R"({"root": {"name": "X", "components": [8, {"type": "Holder"}]}})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("templates/T.json", c.file);
    // Every row uses the key T, so a merged template left from the row before could otherwise
    // answer for the new file.
    f->engine.Scenes().Templates().ClearCache();
    // Counted before the attempt, so that a half-built tree left behind as an extra root would be
    // noticed.
    const std::size_t roots = f->scene->RootCount();
    auto made = Make("T");
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error(), c.expected);
    EXPECT_EQ(f->scene->RootCount(), roots) << "nothing of a broken template reaches the scene";
  }
  auto missing = Make("Absent");
  ASSERT_FALSE(missing.ok());
  // Asked for directly, a missing template has no "(extended by ...)" ending; the "missing base"
  // row above shows the other form.
  EXPECT_EQ(missing.error(), "TEMPLATE: no file 'templates/Absent.json' for template 'Absent'");
  EXPECT_FALSE(Make("../secrets").ok());
}

TEST_F(TemplateTest, SeveralErrorsAreAllReportedByTheCheck) {
  dir.Write("templates/T.json",
            R"({"root": {"name": "T", "components": [{"type": "Holder", "fields": {"wieght": 1, "label": 3, "sprite": "sprites/T"}}]}})");
  // Merging succeeds although two fields are wrong, because fields are held against the
  // component's table only when the template is checked or built.
  auto data = f->engine.Scenes().Templates().Get("T");
  ASSERT_TRUE(data.ok());
  std::vector<std::string> assets;
  // The first star opens the result and the second the shared pointer in it. The two errors are
  // the unknown wieght and the number given for label. The sprite key is collected in spite of
  // them, and its lack of a file is not counted as an error.
  auto errors = f->engine.Scenes().GetInstantiator().Check(**data, &assets);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(assets, std::vector<std::string>{"sprites/T"});
  auto made = Make("T");
  ASSERT_FALSE(made.ok());
  // Building reports the first error in full and counts the rest: two errors give "(and 1 more)".
  EXPECT_NE(made.error().find("(and 1 more)"), std::string::npos);
}

TEST_F(TemplateTest, InstancesInsideTemplatesTakeOverrides) {
  dir.Write("templates/Cup.json", kCup);
  // LeftCup overrides one field and RightCup none. Both come from the same Cup, so an override
  // written into the shared data would turn up in the right cup as well.
  dir.Write("templates/Shelf.json", R"({"root": {"name": "Shelf", "children": [
      {"template": "Cup", "name": "LeftCup", "position": [-2, 0], "components": [{"type": "Holder", "fields": {"label": "left"}}]},
      {"template": "Cup", "name": "RightCup", "position": [2, 0]}]}})");
  auto made = Make("Shelf");
  ASSERT_TRUE(made.ok()) << made.error();
  Node* left = (*made)->Find("LeftCup");
  Node* right = (*made)->Find("RightCup");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->GetComponent<Holder>()->label, "left");
  EXPECT_EQ(right->GetComponent<Holder>()->label, "cup");
  // References inside an instance resolve within that instance.
  EXPECT_EQ(left->GetComponent<Holder>()->container, left->Find("Inside"));
  EXPECT_EQ(right->GetComponent<Holder>()->container, right->Find("Inside"));
}

// The first build compiles the template; later ones build from what it compiled. Each instance is
// whole and its own: members, fields, and references into itself, never into an earlier one.
TEST_F(TemplateTest, LaterInstancesBuiltFromTheCompiledTemplateAreTheSameAndTheirOwn) {
  dir.Write("templates/Cup.json", kCup);
  dir.Write("templates/Shelf.json", R"({"root": {"name": "Shelf", "children": [
      {"template": "Cup", "name": "LeftCup", "position": [-2, 0], "components": [{"type": "Holder", "fields": {"label": "left"}}]},
      {"template": "Cup", "name": "RightCup", "position": [2, 0]}]}})");
  // All three shelves are built before the first is examined, so a later build that disturbed an
  // earlier instance would be caught too.
  std::vector<Node*> shelves;
  for (int i = 0; i < 3; ++i) {
    auto made = Make("Shelf");
    ASSERT_TRUE(made.ok()) << made.error();
    shelves.push_back(*made);
  }
  for (Node* shelf : shelves) {
    for (const char* name : {"LeftCup", "RightCup"}) {
      SCOPED_TRACE(name);
      Node* cup = shelf->Find(name);
      ASSERT_NE(cup, nullptr);
      EXPECT_EQ(cup->Tag(), "WaterContainer");
      EXPECT_EQ(cup->Layer(), 6);
      // The first letter tells the two cups apart: LeftCup was placed at x = -2 and RightCup at x
      // = 2, both replacing the 1 from Cup.
      EXPECT_EQ(cup->LocalPosition().x, name[0] == 'L' ? -2.0f : 2.0f);
      EXPECT_FALSE(cup->Find("Lid")->ActiveSelf());
      EXPECT_EQ(cup->Find("Inside/Slot0")->LocalPosition(), glm::vec3(-1, 0, 0));
      auto* h = cup->GetComponent<Holder>();
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->label, name[0] == 'L' ? "left" : "cup");
      EXPECT_EQ(h->capacity, 3);
      EXPECT_EQ(h->container, cup->Find("Inside"));
      EXPECT_EQ(h->lid.Get(), cup->Find("Lid"));
      ASSERT_EQ(h->slots.size(), 2u);
      EXPECT_EQ(h->slots[0], cup->Find("Inside/Slot0"));
      ASSERT_NE(h->partner, nullptr);
      // Compared with this cup's own lid, since a pointer carried over from an earlier shelf would
      // still lead to a Holder with the right label.
      EXPECT_EQ(h->partner, cup->Find("Lid")->GetComponent<Holder>());
      EXPECT_TRUE(h->awakeSawContainer);
    }
  }
}

// Asset workers read templates side by side: threads asking at once for kinds that share a base
// all get one merged template per kind, the one the library keeps, and a clear drops it.
TEST_F(TemplateTest, TemplatesAskedForFromSeveralThreadsAtOnceAreMergedOneEach) {
  dir.Write("templates/Cup.json", kCup);
  dir.Write("templates/BigCup.json", R"({"extends": "Cup", "root": {"name": "BigCup", "scale": [2, 2, 1]}})");
  dir.Write("templates/Tray.json", R"({"root": {"name": "Tray", "children": [{"template": "Cup", "name": "OnTray"}]}})");
  const std::vector<std::string> keys = {"Cup", "BigCup", "Tray"};
  // A library apart from the engine's starts with nothing merged, so the threads really do meet on
  // the first request for each kind.
  engine::TemplateLibrary library(dir.Path());
  constexpr int kThreads = 6;
  // Sized in full before the threads start, with one slot per thread. Each thread touches its own
  // slot alone, so no lock is needed and the outer vector never grows under a writer.
  std::vector<std::vector<std::shared_ptr<const engine::TemplateData>>> got(kThreads);
  std::vector<std::string> errors(kThreads);
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // t is captured by value because the loop goes on changing it. The rest is captured by
      // reference and outlives the threads, which are joined below. Thread 1, for example, asks
      // for BigCup, Tray, Cup.
      threads.emplace_back([&, t] {
        for (std::size_t i = 0; i < keys.size(); ++i) {
          // Each thread starts with another kind, so that bases are merged while others ask.
          const std::string& key = keys[(i + static_cast<std::size_t>(t)) % keys.size()];
          auto data = library.Get(key);
          // The error is stored and asserted after the join, because a fatal assertion here would
          // leave only this lambda and not the test.
          if (!data) {
            errors[static_cast<std::size_t>(t)] = data.error();
            return;
          }
          got[static_cast<std::size_t>(t)].push_back(*data);
        }
      });
    }
    // A std::thread destroyed while still joinable ends the program. The join also makes each
    // thread's results visible to the checks that follow.
    for (auto& thread : threads) thread.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(errors[static_cast<std::size_t>(t)], "");
    for (const auto& data : got[static_cast<std::size_t>(t)]) {
      // Compares pointers, not contents: two equal templates merged separately would fail here.
      EXPECT_EQ(data, library.Cached(data->key)) << data->key << " from thread " << t;
    }
  }
  const auto big = library.Cached("BigCup");
  ASSERT_NE(big, nullptr);
  // BigCup lists no components, so the single entry is Cup's Holder. A base merged in twice could
  // give 2.
  EXPECT_EQ(engine::JsonMember(*big->doc, "components")->Size(), 1u) << "the base's component, merged once";
  const auto tray = library.Cached("Tray");
  ASSERT_NE(tray, nullptr);
  // The nested Cup is already expanded in the merged document, and the name given by the tray has
  // replaced "Cup".
  EXPECT_STREQ((*tray->doc)["children"][0]["name"].GetString(), "OnTray");

  library.ClearCache();
  EXPECT_EQ(library.Cached("Cup"), nullptr);
  auto again = library.Get("Cup");
  ASSERT_TRUE(again.ok()) << again.error();
  // got still owns the old template, so its memory cannot have been reused and a different address
  // really means a new object.
  EXPECT_NE(again->get(), got[0][0].get()) << "read again after the clear";
}

// A room opened again is not merged again while its file says the same; a changed file is.
TEST_F(TemplateTest, AnUnchangedSceneFileIsMergedOnceAndAChangedOneAgain) {
  dir.Write("templates/Cup.json", kCup);
  dir.Write("scenes/Kitchen.json", R"({"format": 1, "nodes": [{"template": "Cup", "name": "Cup"}]})");
  engine::TemplateLibrary library(dir.Path());
  auto first = library.GetScene("Kitchen");
  auto again = library.GetScene("Kitchen");
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(again.ok()) << again.error();
  // Both results are the same object, so the second call did not merge again.
  EXPECT_EQ(first->get(), again->get());

  // The new text is exactly as long as the old, so the file's size alone would not reveal the
  // change. No cache is cleared here: GetScene has to notice it by itself.
  dir.Write("scenes/Kitchen.json", R"({"format": 1, "nodes": [{"template": "Cup", "name": "Mug"}]})");
  auto changed = library.GetScene("Kitchen");
  ASSERT_TRUE(changed.ok()) << changed.error();
  EXPECT_NE(changed->get(), first->get());
  const engine::JsonValue* nodes = engine::JsonMember(*(*changed)->doc, "nodes");
  ASSERT_NE(nodes, nullptr);
  EXPECT_STREQ((*nodes)[0]["name"].GetString(), "Mug");
}

TEST_F(TemplateTest, FieldsOfEveryBaseAreReadAndWrittenInTheirOwnPlace) {
  // Sets fields from all three levels: weight and label from Holder, shine from FancyHolder and
  // note from the plain base Note.
  dir.Write("templates/Noted.json", R"({"root": {"name": "N", "components": [{"type": "NotedHolder", "fields": {
      "weight": 2.5, "label": "jar", "shine": 0.5, "note": "hello"}}]}})");
  auto made = Make("Noted");
  ASSERT_TRUE(made.ok()) << made.error();
  auto* noted = (*made)->GetComponent<NotedHolder>();
  ASSERT_NE(noted, nullptr);
  EXPECT_FLOAT_EQ(noted->weight, 2.5f);
  EXPECT_EQ(noted->label, "jar");
  EXPECT_FLOAT_EQ(noted->shine, 0.5f);
  EXPECT_EQ(noted->note, "hello");

  const auto* type = f->engine.Scenes().Registry().Find("NotedHolder");
  ASSERT_NE(type, nullptr);
  // The expected text is JSON, so strings keep their quotes. 2.5 and 0.5 are exact in binary and
  // print without rounding digits.
  const struct {
    const char* field;
    const char* written;
  } cases[] = {{"weight", "2.5"}, {"label", "\"jar\""}, {"shine", "0.5"}, {"note", "\"hello\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const auto* info = type->FindField(c.field);
    ASSERT_NE(info, nullptr);
    engine::JsonWriter w;
    // Writes from the whole object, so the field must find its own base within it. A new writer
    // per field keeps each text separate.
    info->write(*noted, w);
    EXPECT_EQ(w.View(), c.written);
  }
  // The same fields of the base type alone share their readers and still work there.
  dir.Write("templates/Cup.json", kCup);
  auto plain = Make("Cup");
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_FLOAT_EQ((*plain)->GetComponent<Holder>()->weight, 0.5f);
}

}  // namespace
