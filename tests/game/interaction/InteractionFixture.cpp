/*
 * Builds a small test room and its object templates as JSON text and plays scripted touches in it
 * for the interaction tests. Setup writes the templates and the interaction table into the asset
 * directory, so they are there when a test opens the room and makes objects by template key. Touch
 * helpers queue steps on one script per engine and then run frames until the script is used up.
 * After that a test waits for an object to settle, because drops and hops go on after the finger
 * is up. The JSON is joined from fragments, so node names, path strings and component type names
 * have to agree across the whole file.
 */
#include "tests/game/interaction/InteractionFixture.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/DragAndDrop2D.h"
#include "game/world/GameManager.h"

namespace interactiontest {
namespace {

// Fixed notation with six decimals, so 0.15f becomes "0.150000" and no exponent appears in the
// JSON; anything below half a millionth is written as zero.
std::string Num(float v) { return std::to_string(v); }

// A trigger box on a node of its own: {"name", "layer", "components": [box]}.
std::string BoxNode(const std::string& name, int layer, glm::vec2 size, glm::vec2 offset,
                    const std::string& more = "") {
  // `more` lands inside the components array right after the box, so it has to be empty or start
  // with a comma, as in `, {"type": "TestBodyPart"}`. `size` is the full width and height, and
  // `offset` is the box's centre relative to the node.
  return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
         R"(, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [)" + Num(size.x) + ", " +
         Num(size.y) + R"(], "offset": [)" + Num(offset.x) + ", " + Num(offset.y) + "]}}" + more + "]}";
}

// Gives two nodes with a comma between them and no brackets, to be joined into a "children" array.
// The names FootL and FootR are what the trnLeft and trnRight paths refer to.
std::string Feet(float halfWidth) {
  return R"({"name": "FootL", "position": [)" + Num(-halfWidth) + R"(, 0]}, {"name": "FootR", "position": [)" +
         Num(halfWidth) + ", 0]}";
}

// A movable object: touch box on its own node, a body that falls fast, feet at +-halfWidth after
// the other children (a character's holders are its children 1 to 3).
std::string Movable(const std::string& name, int kind, const std::string& type, float halfWidth, float height,
                    const std::string& objectFields, const std::string& dragFields = "",
                    const std::string& children = "") {
  // The box is raised by half its height, so the node's origin is the object's foot: a Toothbrush
  // (0.15, 0.96) gets a box 0.3 wide reaching from 0 to 0.96. `objectFields` and `dragFields`
  // follow a field already written and must start with a comma; `children` must neither start nor
  // end with one, since the separator before the feet is added here.
  return R"({"format": 1, "root": {"name": ")" + name + R"(", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [)" +
         Num(2 * halfWidth) + ", " + Num(height) + R"(], "offset": [0, )" + Num(height / 2) + R"(]}},
      {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
      {"type": ")" +
         type + R"(", "fields": {"objectID": )" + std::to_string(kind) + objectFields + R"(}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR")" +
         dragFields + R"(}}],
    "children": [)" +
         (children.empty() ? "" : children + ", ") + Feet(halfWidth) + "]}}";
}

}  // namespace

bool TestBodyPart::CheckInteractWithBodyPart(DragAndDrop2D& dragDrop) {
  // Counted before any refusal, so a test also sees offers that were turned down.
  ++offers;
  if (!accept) return false;
  // The part is a direct child of the character's root, so the hand is looked up from the parent.
  // Without a parent or a hand the offer is refused and the dragged object is left as it was.
  engine::Node* holder = node().Parent() == nullptr ? nullptr : node().Parent()->Find("HandL/HolderL");
  if (holder == nullptr) return false;
  dragDrop.SetFixPosition(holder->GetComponent<ObjectBase>());
  return true;
}

std::string RoomNodes() {
  // Centred at x 15 and 70 wide, the floor runs from -20 to 50, the same limits as minPosX and
  // maxPosX below; change them together. In height it is -4.3 plus or minus 0.8, so -5.1 to -3.5.
  const std::string floor = R"({"name": "Floor", "layer": 8, "position": [15, -4.3], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [70, 1.6]}}]})";
  const std::string touches = R"({"name": "Touches", "components": [{"type": "CheckObjectDrag", "fields": {
      "minPosX": -20, "maxPosX": 50}}]})";
  // The guid and the position each stand twice, on the node or component and in objectData, and
  // must stay equal. Paths begin with "Table/" because these nodes sit in the scene, while
  // template paths start below the object's own root. Body and Surface both end 1.44 above the
  // foot; the Top marker at 1.3 is at world y -2.2.
  const std::string table = std::string(R"({"name": "Table", "position": [-5, -3.5], "components": [
      {"type": "SortingGroup"},
      {"type": "ObjectBase", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
                            kTableGuid + R"(", "isHaveChildren": true, "capacityMax": 5,
        "trnContainChildren": "Table/Contain", "objectData": {"objectID": 0, "isStaticObject": true,
        "guidObject": ")" + kTableGuid +
                            R"(", "localPosX": -5, "localPosY": -3.5}}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "Table/FootL", "trnRight": "Table/FootR",
        "trnTop": "Table/Top", "trnBottom": "Table/Top"}}],
    "children": [)" + Feet(1.35f) +
                            R"(, {"name": "Top", "position": [0, 1.3]}, {"name": "Contain"},
      {"name": "Colliders", "children": [)" +
                            BoxNode("Body", 7, {2.7f, 1.44f}, {0, 0.72f}) + ", " +
                            BoxNode("Surface", 6, {2.7f, 0.3f}, {0, 1.29f}) + "]}]}";
  // Inside has no position of its own and so shares the cupboard's origin: its blocking box covers
  // 0.1 to 2.7 above the foot. Both shelf boxes cover 1.2 to 1.5, and the Top marker sits on their
  // upper edge. Only Inside has a DragAndDrop2D; the outer cupboard has none.
  const std::string cupboard = std::string(R"({"name": "Cupboard", "position": [5, -3.5], "components": [
      {"type": "SortingGroup"},
      {"type": "ObjectBase", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")") +
                               kCupboardGuid + R"(", "prioritizeChildren": true,
        "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" +
                               kCupboardGuid +
                               R"(", "localPosX": 5, "localPosY": -3.5}}}],
    "children": [{"name": "Colliders", "children": [)" +
                               BoxNode("Body", 7, {1.7f, 3.0f}, {0, 1.5f}) + R"(]},
      {"name": "Inside", "layer": 10, "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.5, 2.6], "offset": [0, 1.4]}},
        {"type": "SortingGroup", "fields": {"sortingOrder": 5}},
        {"type": "ObjectBase", "fields": {"objectID": 0, "isStaticObject": true, "_guidString": ")" +
                               kInsideGuid + R"(", "isHaveChildren": true, "isHaveBlock": true,
          "isHaveStateOnOff": true, "capacityMax": 5, "trnContainChildren": "Cupboard/Inside/Contain",
          "objectData": {"objectID": 0, "isStaticObject": true, "guidObject": ")" +
                               kInsideGuid + R"("}}},
        {"type": "DragAndDrop2D", "fields": {"trnLeft": "Cupboard/Inside/FootL", "trnRight": "Cupboard/Inside/FootR",
          "trnTop": "Cupboard/Inside/Top"}}],
       "children": [)" + Feet(0.75f) +
                               R"(, {"name": "Top", "position": [0, 1.5]}, {"name": "Contain"},
         {"name": "Colliders", "children": [)" +
                               BoxNode("ShelfBody", 7, {1.5f, 0.3f}, {0, 1.35f}) + ", " +
                               BoxNode("ShelfTop", 6, {1.5f, 0.3f}, {0, 1.35f}) + "]}]}]}";
  // A comma-separated list without enclosing brackets, so it has to be placed inside an array of
  // nodes.
  return floor + ", " + touches + ", " + table + ", " + cupboard;
}

void WriteContent(const testsupport::TempDir& dir) {
  // The key is the file name, and the same key is what Put takes to make the object.
  const auto write = [&](const std::string& key, const std::string& json) {
    dir.Write("templates/" + key + ".json", json);
  };
  write("Toothbrush", Movable("Toothbrush", 1, "ObjectBase", 0.15f, 0.96f, R"(, "weight": 0.1, "isCanFlip": true)"));
  write("Book", Movable("Book", 102, "ObjectBase", 0.3f, 0.76f, R"(, "weight": 0.3)"));
  write("Bread", Movable("Bread", 423, "ObjectBase", 0.55f, 0.5f, R"(, "weight": 0.5, "isFood": true)"));
  write("Pillow1", Movable("Pillow1", 217, "TestChild", 0.5f, 0.5f, R"(, "weight": 0.2)"));
  write("Radio", Movable("Radio", 11, "TestLamp", 0.3f, 0.5f, R"(, "weight": 0.2, "isHaveStateOnOff": true)"));
  // A box: a body area, a stand band on its rim, its top marker just above its foot.
  write("Basket", Movable("Basket", 6, "TestContainer", 0.5f, 0.7f,
                          R"(, "weight": 0.5, "isHaveChildren": true, "capacityMax": 1,
                              "trnContainChildren": "Contain", "objCollision": "Colliders")",
                          R"(, "trnTop": "Top")",
                          R"({"name": "Top", "position": [0, 0.1]}, {"name": "Contain"},
                              {"name": "Colliders", "children": [)" +
                              BoxNode("Body", 7, {1.0f, 0.7f}, {0, 0.35f}) + ", " +
                              BoxNode("Rim", 6, {1.0f, 0.2f}, {0, 0.6f}) + "]}"));
  // The three slots lie at 1.2, the lower edge of the board, which covers 1.2 to 1.5. Their order
  // in listTranformFixedPosition gives the index of each fixed position.
  write("Bookshelves", Movable("Bookshelves", 101, "TestContainer", 0.95f, 3.0f,
                               R"(, "weight": 3, "isHaveChildren": true, "capacityMax": 1, "prioritizeChildren": true,
                                   "trnContainChildren": "Contain", "objCollision": "Colliders",
                                   "listTranformFixedPosition": ["Slot0", "Slot1", "Slot2"])",
                               R"(, "trnTop": "Top")",
                               R"({"name": "Top", "position": [0, 1.2]}, {"name": "Contain"},
                                   {"name": "Slot0", "position": [-0.6, 1.2]}, {"name": "Slot1", "position": [0, 1.2]},
                                   {"name": "Slot2", "position": [0.6, 1.2]},
                                   {"name": "Colliders", "children": [)" +
                                   BoxNode("Body", 7, {1.9f, 3.0f}, {0, 1.5f}) + ", " +
                                   BoxNode("Board", 6, {1.9f, 0.3f}, {0, 1.35f}) + "]}"));
  // Nests the holder inside its slot node, giving paths such as "HandL/HolderL/Contain" from the
  // character's root. TestBodyPart looks up "HandL/HolderL" by that path, so renaming either node
  // makes it refuse every offer.
  const auto holder = [](const std::string& slot, const std::string& name, int role, float x, float y) {
    return R"({"name": ")" + slot + R"(", "position": [)" + Num(x) + ", " + Num(y) + R"(], "children": [{"name": ")" +
           name + R"(", "components": [{"type": "ObjectBase", "fields": {"objectID": 0, "indexHandCharacter": )" +
           std::to_string(role) + R"(, "isHaveChildren": true, "capacityMax": 1, "trnContainChildren": ")" + slot +
           "/" + name + R"(/Contain"}}], "children": [{"name": "Contain"}]}]})";
  };
  // Body comes first so that HandL, HandR and Head are children 1, 2 and 3. The holders take
  // indexHandCharacter 0, 1 and 3, while the character itself has 2.
  write("Character",
        Movable("Character", 600, "CharacterObject", 0.4f, 1.6f,
                R"(, "indexHandCharacter": 2, "weight": 1, "isCanFlip": true)", "",
                BoxNode("Body", 12, {0.8f, 1.2f}, {0, 0.8f}, R"(, {"type": "TestBodyPart"})") + ", " +
                    holder("HandL", "HolderL", 0, -0.45f, 0.7f) + ", " + holder("HandR", "HolderR", 1, 0.45f, 0.7f) +
                    ", " + holder("Head", "HolderHead", 3, 0.0f, 1.5f)));
  dir.Write("Data/InteractWithOther.json", R"({"listInteractWithOther": [
      {"objID": 101, "listObjectIDInteract": [102], "eventInteract": 1}]})");
}

// --- the fixture ---

void InteractionFixture::SetUp() {
  WorldFixture::SetUp();
  WriteContent(assets);
}

// These strings must match the "type" values in the templates: Basket and Bookshelves use
// TestContainer, Pillow1 uses TestChild and the character's Body uses TestBodyPart.
void InteractionFixture::RegisterTestComponents(engine::ComponentRegistry& registry) {
  registry.Register<TestBodyPart>("TestBodyPart");
  registry.Register<TestContainer>("TestContainer");
  registry.Register<TestChild>("TestChild");
}

worldtest::WorldFixture::RoomOptions InteractionFixture::PlayRoomOptions() const {
  RoomOptions options;
  options.nodes = RoomNodes();
  // A bare field without braces, naming the table WriteContent wrote but without its .json ending.
  options.storeFields = R"("objectInteractWithOther": "Data/InteractWithOther")";
  return options;
}

GameManager& InteractionFixture::OpenPlayRoom() {
  GameManager& store = OpenRoom("GameRoom1", PlayRoomOptions());
  UntilLoaded();
  return store;
}

GameManager& InteractionFixture::OpenPlayRoomWith(const RecordDictionary& stored) {
  // Stored before opening and under the same room name, so the records are in place when the room
  // loads.
  StoreRoom("GameRoom1", stored);
  return OpenPlayRoom();
}

ObjectBase* InteractionFixture::Put(const std::string& templateKey, glm::vec3 position) {
  ObjectBase* object = Make(templateKey, position);
  Frames(1);
  return object;
}

engine::Node& InteractionFixture::Find(const std::string& path) {
  engine::Node* node = ActiveScene().Find(path);
  EXPECT_NE(node, nullptr) << path;
  return *node;
}

ObjectBase* InteractionFixture::ObjectAt(const std::string& path) { return Find(path).GetComponent<ObjectBase>(); }

engine::ScriptedInput& InteractionFixture::Script() {
  // A source is added once per engine and then reused, so steps queued by separate calls follow
  // each other on one script. The engine is told apart by its address alone.
  if (script_ == nullptr || scriptEngine_ != &Eng()) {
    script_ = &Eng().Module<engine::Input>().AddSource<engine::ScriptedInput>(Eng());
    scriptEngine_ = &Eng();
  }
  return *script_;
}

void InteractionFixture::PlayTouches() {
  // The cap of 600 frames turns a script that does not finish into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 600 && Script().IsBusy(); ++i) Frames(1);
  ASSERT_FALSE(Script().IsBusy());
}

void InteractionFixture::Drag(glm::vec2 from, glm::vec2 to, double seconds, double hold) {
  // Plays to the end before returning. A test that needs gestures to overlap, or to follow within
  // a few frames, queues them on Script() itself and calls PlayTouches once.
  ASSERT_TRUE(Script().Drag(from, to, seconds, hold).ok());
  PlayTouches();
}

void InteractionFixture::Press(glm::vec2 at) {
  // Finger 0 stays down afterwards, so MoveTo can carry it on and Release has to end it.
  ASSERT_TRUE(Script().Press(0, at).ok());
  PlayTouches();
}

void InteractionFixture::MoveTo(glm::vec2 to, double seconds) {
  ASSERT_TRUE(Script().MoveTo(0, to, seconds).ok());
  PlayTouches();
}

void InteractionFixture::Release() {
  ASSERT_TRUE(Script().Release(0).ok());
  PlayTouches();
}

void InteractionFixture::Tap(glm::vec2 at, double held) {
  ASSERT_TRUE(Script().Tap(at, held).ok());
  PlayTouches();
}

// Returns the lowest height seen, the starting one included, so a dip below the resting place
// shows: from -2.5 down to -4.7 and back up to -4.6 gives -4.7. The limit counts engine time,
// which advances with the frames, not wall-clock time.
float InteractionFixture::UntilSettled(const ObjectBase& object, double seconds) {
  const double end = Eng().GetTime().time + seconds;
  const auto busy = [&] {
    DragAndDrop2D* drag = object.dragAndDrop;
    // A waiting routine or a tween on the node counts as busy too, since an object can be between
    // drag and drop, or hopping, with neither flag set. An object without a drag component is
    // settled at once.
    return drag != nullptr && (drag->IsDragging() || drag->IsDropping() || drag->Routines().Count() > 0 ||
                               Eng().Module<engine::Tweens>().IsTweening(&object.node()));
  };
  float lowest = object.node().Position().y;
  while (busy() && Eng().GetTime().time < end) {
    Frames(1);
    lowest = std::min(lowest, object.node().Position().y);
  }
  // Not fatal, so after a timeout the lowest height is still returned and the test's own checks
  // run as well.
  EXPECT_FALSE(busy()) << object.node().Name() << " is still on its way";
  return lowest;
}

}  // namespace interactiontest
