/*
 * Builds a small furnished house as JSON text and runs it in the engine, so that tests can put
 * objects into it and check what is saved and heard. Helpers write fragments for fixed objects,
 * and HouseNodes joins them into one node list; SetUp writes silent clips, movable object
 * templates and the pairing rules before a test opens the room. OpenHouse must come before PutAt,
 * PutInto, SavedIsOn and Heard, which work on the open room and its engine. The restart methods
 * bring the engine up anew, and heardUpTo_ remembers how far Heard has read the audio events.
 */
#include "tests/game/objects/ObjectsFixture.h"

#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"
#include "game/world/GameManager.h"
#include "tests/support/TestSupport.h"

namespace objectstest {
namespace {

// Gives the fields of a fixed object without outer braces, so callers set them among other fields
// and supply the commas. The guid goes in twice, on the component and in its record, and the two
// must agree. Callers pass the node's own local position: the lamp node is at [-7, 4.9] and hands
// over -7 and 4.9, written as -7.000000 and 4.900000.
std::string Static(const std::string& guid, float x, float y) {
  return R"("isStaticObject": true, "_guidString": ")" + guid + R"(", "objectData": {"objectID": 0,
      "isStaticObject": true, "guidObject": ")" +
         guid + R"(", "localPosX": )" + std::to_string(x) + R"(, "localPosY": )" + std::to_string(y) + "}";
}

// Gives a whole component, braces included, with the size first and the offset second. The sink
// passes {0.6, 0.6} and {0, 1.5}: a 0.6 square whose centre is 1.5 above the node.
std::string Touch(glm::vec2 size, glm::vec2 offset) {
  return R"({"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [)" + std::to_string(size.x) + ", " +
         std::to_string(size.y) + "], \"offset\": [" + std::to_string(offset.x) + ", " + std::to_string(offset.y) +
         "]}}";
}

// The edges are named by path from the top of the scene, so path has to be the node's full path,
// such as Oven/Inside, and that node needs the three children that Markers writes. Top serves as
// both trnTop and trnBottom.
std::string Drag(const std::string& path) {
  return R"({"type": "DragAndDrop2D", "fields": {"trnLeft": ")" + path + R"(/FootL", "trnRight": ")" + path +
         R"(/FootR", "trnTop": ")" + path + R"(/Top", "trnBottom": ")" + path +
         R"(/Top", "fixedPositionWhenStart": false}})";
}

// Gives three sibling nodes with no brackets round them, to be dropped into a children list.
// Markers(0.55f, 0.1f) puts FootL at x -0.55 and FootR at x 0.55, both at y 0, and Top at y 0.1.
std::string Markers(float halfWidth, float top) {
  return R"({"name": "FootL", "position": [)" + std::to_string(-halfWidth) +
         R"(, 0]}, {"name": "FootR", "position": [)" + std::to_string(halfWidth) +
         R"(, 0]}, {"name": "Top", "position": [0, )" + std::to_string(top) + "]}";
}

// A blocking compartment (a drum, an oven's inside): takes drops only while its isOn is set.
std::string Compartment(const std::string& owner, const std::string& name, const std::string& guid, float y) {
  // Owner Washer and name Drum give Washer/Drum, the prefix that the Contain and marker references
  // below need to reach this node's own children.
  const std::string path = owner + "/" + name;
  // y goes into both the node's position and its record, so the two match. It is relative to the
  // owner: 0.3 for the drum means -3.2 in the room, as the washer stands at -3.5.
  return R"({"name": ")" + name + R"(", "layer": 10, "position": [0, )" + std::to_string(y) + R"(], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 0.9], "offset": [0, 0.45]}},
      {"type": "SortingGroup", "fields": {"sortingOrder": 5}},
      {"type": "ObjectBase", "fields": {"objectID": 0, )" +
         Static(guid, 0, y) + R"(, "isHaveChildren": true, "isHaveBlock": true, "isHaveStateOnOff": true,
        "capacityMax": 1, "trnContainChildren": ")" +
         path + R"(/Contain"}}, )" + Drag(path) + R"(],
    "children": [)" +
         Markers(0.55f, 0.1f) + R"(, {"name": "Contain"},
      {"name": "Colliders", "children": [
        {"name": "Body", "layer": 7, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 0.8], "offset": [0, 0.4]}}]},
        {"name": "Surface", "layer": 6, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 0.2], "offset": [0, 0.1]}}]}]}]})";
}

// The nodes come back joined by commas but without array brackets, because OpenHouse may append
// more of them.
std::string HouseNodes() {
  // A box 1.6 high centred on -4.3 reaches up to -3.5, the y at which the sink, oven, washer and
  // cupboard are placed. Move the floor and those four have to move with it.
  const std::string floor = R"({"name": "Floor", "layer": 8, "position": [0, -4.3], "components": [
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [40, 1.6]}}]})";
  const std::string touches = R"({"name": "Touches", "components": [{"type": "CheckObjectDrag", "fields": {
      "minPosX": -20, "maxPosX": 50}}]})";
  // The touch box lies 0.5 below the node, and Top is level with the feet. The Light child starts
  // inactive, and objLightOn refers to it by full path.
  const std::string lamp = R"({"name": "Lamp", "position": [-7, 4.9], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"}, )" +
                           Touch({0.8f, 0.8f}, {0, -0.5f}) + R"(, {"type": "LightObject", "fields": {"objectID": 0, )" +
                           Static(kLampGuid, -7, 4.9f) +
                           R"(, "isHaveStateOnOff": true, "objLightOn": "Lamp/Light", "audioOn": "audio/on",
        "audioOff": "audio/off"}}, )" +
                           Drag("Lamp") +
                           R"(],
    "children": [{"name": "Light", "active": false}, )" +
                           Markers(0.4f, 0) + "]}";
  // timeAudioOn is 0.4, the same as the length of the "on" clip that SetUp writes; change the two
  // together.
  const std::string sink = R"({"name": "Sink", "position": [-4.5, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"}, )" +
                           Touch({0.6f, 0.6f}, {0, 1.5f}) + R"(, {"type": "Sink", "fields": {"objectID": 0, )" +
                           Static(kSinkGuid, -4.5f, -3.5f) +
                           R"(, "isHaveStateOnOff": true, "objWaterCollision": "Sink/Water", "audioOn": "audio/on",
        "audioLoop": "audio/loop", "audioOff": "audio/off", "timeAudioOn": 0.4}}, )" +
                           Drag("Sink") +
                           R"(],
    "children": [{"name": "Water", "active": false}, )" +
                           Markers(0.8f, 1.2f) + "]}";
  // The oven has two places for objects: its own Contain with a capacity of 3, and the Inside
  // compartment, a separate object with its own guid, record and capacity of 1.
  const std::string oven = R"({"name": "Oven", "position": [-1, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"}, )" +
                           Touch({1.6f, 2.0f}, {0, 1.0f}) + R"(, {"type": "Oven", "fields": {"objectID": 0, )" +
                           Static(kOvenGuid, -1, -3.5f) +
                           R"(, "isHaveStateOnOff": true, "spriteRender": "Oven/Sprite", "sprOpen": "Oven-Open",
        "sprClose": "Oven", "timeAnimation": 0.3, "audioOpen": "audio/open", "audioClose": "audio/close",
        "audioLoop": "audio/cook", "audioTing": "audio/ting", "objInside": "Oven/Inside",
        "isHaveChildren": true, "capacityMax": 3, "trnContainChildren": "Oven/Contain"}}, )" +
                           Drag("Oven") + R"(],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Oven"}}]}, )" +
                           Compartment("Oven", "Inside", kOvenInsideGuid, 0.2f) + R"(, {"name": "Contain"}, )" +
                           Markers(0.8f, 1.6f) + "]}";
  // Unlike the oven, the washer holds nothing itself; the drum does. trnRotate names the same node
  // as the drum's trnContainChildren, so what is turned is the node that holds the drum's
  // contents.
  const std::string washer =
      R"({"name": "Washer", "position": [3, -3.5], "components": [{"type": "SortingGroup"},
      {"type": "AudioSource"}, )" +
      Touch({1.4f, 2.0f}, {0, 1.0f}) + R"(, {"type": "WashMachine", "fields": {"objectID": 0, )" +
      Static(kWasherGuid, 3, -3.5f) +
      R"(, "isHaveStateOnOff": true, "spriteRender": "Washer/Sprite", "sprOpen": "WashMachine-Open",
        "sprClose": "WashMachine", "sprWashing": "WashMachine-Washing", "timeAnimation": 0.3,
        "audioOpen": "audio/open", "audioClose": "audio/close", "audioLoop": "audio/wash",
        "objBaseBottom": "Washer/Drum", "trnRotate": "Washer/Drum/Contain"}}, )" +
      Drag("Washer") + R"(],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "WashMachine"}}]}, )" +
      Compartment("Washer", "Drum", kDrumGuid, 0.3f) + ", " + Markers(0.7f, 1.6f) + "]}";
  // The cupboard node only carries the sprite; the door and the shelf are the objects, and the
  // door swaps its parent's sprite. The door starts with isOn set, which is why the sprite starts
  // as Cupboard-Open. Their records hold positions local to the cupboard: the shelf's is (0, 1.0),
  // though it is at (6.5, -2.5) in the room. The shelf is not built by Compartment, as it has
  // neither isHaveBlock nor isHaveStateOnOff.
  const std::string cupboard = R"({"name": "Cupboard", "position": [6.5, -3.5], "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "Cupboard-Open"}}],
    "children": [
      {"name": "Door", "components": [{"type": "SortingGroup"}, {"type": "AudioSource"}, )" +
                               Touch({1.4f, 2.6f}, {0, 1.3f}) +
                               R"(, {"type": "CabinetDoorWithAnimation", "fields": {"objectID": 0, "isOn": true, )" +
                               Static(kCupboardDoorGuid, 0, 0) +
                               R"(, "isHaveStateOnOff": true, "spriteRender": "Cupboard", "sprOpen": "Cupboard-Open",
          "sprClose": "Cupboard", "timeAnimation": 0.25, "audioOpen": "audio/open", "audioClose": "audio/close",
          "listObjectChild": ["Cupboard/Shelf"]}}, )" +
                               Drag("Cupboard/Door") + R"(], "children": [)" + Markers(0.6f, 0) + R"(]},
      {"name": "Shelf", "position": [0, 1.0], "components": [{"type": "SortingGroup", "fields": {"sortingOrder": 5}},
        {"type": "ObjectBase", "fields": {"objectID": 0, )" +
                               Static(kShelfGuid, 0, 1.0f) + R"(, "isHaveChildren": true, "capacityMax": 1,
          "trnContainChildren": "Cupboard/Shelf/Contain", "objCollision": "Cupboard/Shelf/Colliders"}}, )" +
                               Drag("Cupboard/Shelf") + R"(],
        "children": [)" + Markers(0.6f, 0.1f) +
                               R"(, {"name": "Contain"},
          {"name": "Colliders", "children": [
            {"name": "Body", "layer": 7, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 0.8], "offset": [0, 0.4]}}]},
            {"name": "Surface", "layer": 6, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.2, 0.2], "offset": [0, 0.1]}}]}]}]}]})";
  return floor + ", " + touches + ", " + lamp + ", " + sink + ", " + oven + ", " + washer + ", " + cupboard;
}

// The stove (kind 401) with its burner Slot0 and the pot (kind 402), as the kitchen has them.
std::string StoveTemplate() {
  // References here are relative to the template's own root, so Contain and not GasStove/Contain.
  // Slot0 shares its height of 0.38 with Top. The capacityMax of 0.5 equals the pot's weight, so
  // look at both before changing either.
  return R"({"format": 1, "root": {"name": "GasStove", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.6, 0.7], "offset": [0, 0.25]}},
      {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
      {"type": "GasStove", "fields": {"objectID": 401, "weight": 1.5, "isHaveStateOnOff": true, "isHaveChildren": true,
        "capacityMax": 0.5, "trnContainChildren": "Contain", "objCollision": "Colliders", "spriteRender": "Sprite",
        "listTranformFixedPosition": ["Slot0"], "sprOn": "GasStove-On", "sprOff": "GasStove", "audioOn": "audio/gas"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR", "trnTop": "Top", "trnBottom": "Top"}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "GasStove"}}]},
      {"name": "Contain"}, {"name": "FootL", "position": [-0.8, 0]}, {"name": "FootR", "position": [0.8, 0]},
      {"name": "Top", "position": [0, 0.38]}, {"name": "Slot0", "position": [-0.34, 0.38]},
      {"name": "Colliders", "children": [
        {"name": "Body", "layer": 7, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.6, 0.5], "offset": [0, 0.25]}}]},
        {"name": "Rim", "layer": 6, "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.6, 0.2], "offset": [0, 0.4]}}]}]}]}})";
}

std::string PotTemplate() {
  // The objectID 402 has to match the pairing rule in SetUp, where stove 401 lists it.
  return R"({"format": 1, "root": {"name": "CookingPot", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [1.0, 0.7], "offset": [0, 0.35]}},
      {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
      {"type": "CookingPot", "fields": {"objectID": 402, "weight": 0.5, "audioFrying": "audio/sizzle"}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
    "children": [{"name": "FootL", "position": [-0.4, 0]}, {"name": "FootR", "position": [0.4, 0]}]}})";
}

}  // namespace

void ObjectsFixture::SetUp() {
  // The base goes first: the radio template and the rules written below replace its own, and would
  // be overwritten if it ran after them.
  InteractionFixture::SetUp();
  // Only the first entry spells out the pair type. The list's element type is deduced from it, so
  // without it the loop would not compile.
  for (const auto& [clip, seconds] : {std::pair<const char*, double>{"on", 0.4},
                                      {"off", 0.2},
                                      {"loop", 1.0},
                                      {"open", 0.3},
                                      {"close", 0.3},
                                      {"cook", 1.0},
                                      {"ting", 0.5},
                                      {"wash", 1.0},
                                      {"gas", 1.0},
                                      {"sizzle", 1.0},
                                      {"flush", 0.6},
                                      {"cut", 0.2}}) {
    // The clip "on" becomes audio/on.wav, which nodes refer to as audio/on, without the extension.
    testsupport::WriteSilentWav(assets.Path() / "audio" / (std::string(clip) + ".wav"), seconds);
  }
  // The radio (kind 11) of the bathroom, in place of the interaction fixture's switchable stand-in.
  WriteTemplate("Radio", R"({"format": 1, "root": {"name": "Radio", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.6, 0.5], "offset": [0, 0.25]}},
      {"type": "Radio", "fields": {"objectID": 11, "weight": 0.2, "isHaveStateOnOff": true, "objOn": "On",
        "audioOn": "audio/on", "audioLoop": "audio/loop", "audioOff": "audio/off", "timeAudioOn": 0.4}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
    "children": [{"name": "On", "active": false}, {"name": "FootL", "position": [-0.3, 0]},
      {"name": "FootR", "position": [0.3, 0]}]}})");
  WriteTemplate("GasStove", StoveTemplate());
  WriteTemplate("CookingPot", PotTemplate());
  // The interaction fixture's rule, and the stove's: a pot goes onto its burner.
  assets.Write("Data/InteractWithOther.json", R"({"listInteractWithOther": [
      {"objID": 101, "listObjectIDInteract": [102], "eventInteract": 1},
      {"objID": 401, "listObjectIDInteract": [402], "eventInteract": 1}]})");
  // The egg: food that falls fast, like the other movable kinds of the interaction fixture, and
  // cracks (wider) on a tap.
  WriteTemplate("Egg", R"({"format": 1, "root": {"name": "Egg", "components": [
      {"type": "SortingGroup"}, {"type": "AudioSource"},
      {"type": "BoxCollider2D", "fields": {"isTrigger": true, "size": [0.4, 0.5], "offset": [0, 0.25]}},
      {"type": "Rigidbody2D", "fields": {"gravityScale": 5, "freezeRotation": true}},
      {"type": "Egg", "fields": {"objectID": 429, "weight": 0.05, "isFood": true, "spriteRender": "Sprite",
        "isHaveStateOnOff": true, "sprChangeState": "Egg-Cooked", "localPosXLeft": -0.3, "localPosXRight": 0.3}},
      {"type": "DragAndDrop2D", "fields": {"trnLeft": "FootL", "trnRight": "FootR"}}],
    "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Egg"}}]},
      {"name": "FootL", "position": [-0.2, 0]}, {"name": "FootR", "position": [0.2, 0]}]}})");
}

// moreNodes holds further nodes separated by commas, with no comma in front and no brackets round
// them.
GameManager& ObjectsFixture::OpenHouse(const std::string& moreNodes) {
  RoomOptions options;
  // The comma is added only when something follows, since a trailing one would make the JSON
  // invalid.
  options.nodes = HouseNodes() + (moreNodes.empty() ? "" : ", " + moreNodes);
  options.storeFields = R"("objectInteractWithOther": "Data/InteractWithOther")";
  GameManager& store = OpenRoom("GameRoom1", options);
  UntilLoaded();
  // A position left from an earlier engine could lie past the start of the new event list and make
  // Heard miss the first sounds.
  heardUpTo_ = 0;
  return store;
}

// Opens the plain house: nodes given to an earlier OpenHouse as moreNodes are not there again.
// Fetch objects anew afterwards, as pointers from before the restart belong to the stopped engine.
GameManager& ObjectsFixture::ReopenHouse() {
  Restart();
  return OpenHouse();
}

// Differs from ReopenHouse in calling KillEngine in place of StopEngine, so the ordinary stop is
// not gone through before the house is opened again.
GameManager& ObjectsFixture::RestartAfterKill() {
  KillEngine();
  StartEngine();
  ForgetScript();
  return OpenHouse();
}

// Leaves no house open; the caller has to open one before using the store.
void ObjectsFixture::Restart() {
  StopEngine();
  StartEngine();
  ForgetScript();
}

// Reads the stored record, not the live object, so it shows what a switch has written to the
// store.
bool ObjectsFixture::SavedIsOn(const std::string& guid) {
  const ObjectData* stored = Store().dictObjectData.Find(guid);
  // EXPECT_NE records the failure but lets the test go on, so the return has to check for null
  // itself. A missing record therefore gives false in a test that has already failed.
  EXPECT_NE(stored, nullptr) << guid;
  return stored != nullptr && stored->isOn;
}

ObjectBase* ObjectsFixture::PutAt(const std::string& templateKey, glm::vec3 position) {
  ObjectBase* object = Make(templateKey, position);
  Frames(1);
  // A record of its own and a place among the room's objects, as the spawner gives a new object.
  const ObjectData record = worldtest::Record(object->objectID, position.x, position.y, "", object->GuidObject());
  // The object, the saved record and the handle to the live object all go by one guid, so a later
  // SavedIsOn with that guid finds this record. Only x and y go into the record; z is left out.
  object->SetObjectData(record);
  Store().dictObjectData.Set(record.guidObject, record);
  Store().dictAllObject[record.guidObject] = engine::Handle<ObjectBase>(object);
  return object;
}

// The host must be ready to take a drop: a compartment, for one, has to be on first. If it
// refuses, the test is marked as failed but goes on, and the object is still returned.
ObjectBase* ObjectsFixture::PutInto(ObjectBase& host, const std::string& templateKey) {
  ObjectBase* object = PutAt(templateKey, host.node().Position());
  EXPECT_TRUE(host.SetChild(object, /*isDropping=*/true, /*isInitStartPos=*/false)) << templateKey;
  // It has come to rest there: its place is saved.
  object->StopDrag();
  Frames(1);
  return object;
}

// Returns the plays since the last call, in order, and uses them up: a second call straight after
// gives an empty list. A play of a, some other event and a looped play of b come back as a and b~.
std::vector<std::string> ObjectsFixture::Heard() {
  std::vector<std::string> out;
  // Needs the audio module to be running on its silent backend, which keeps the list of events.
  const auto& events = Eng().Module<engine::Audio>().Silent()->Events();
  // The member itself is the loop counter, so events of other kinds are passed over once and not
  // looked at again.
  for (; heardUpTo_ < events.size(); ++heardUpTo_) {
    const auto& event = events[heardUpTo_];
    if (event.kind == engine::SilentAudioBackend::Event::Kind::Play) out.push_back(event.key + (event.loop ? "~" : ""));
  }
  return out;
}

}  // namespace objectstest
