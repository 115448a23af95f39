/*
 * Builds the map screen in code: a drawn world of streets, greenery, buildings and traffic routes,
 * a set of night sprites, and a canvas of buttons over them. BuildSelectMap makes the world first,
 * collects handles to the night sprites along the way, and hands them to one MapDayNight component
 * near the end. One table describes the buildings and is walked twice, first to draw them and
 * later to lay touch areas over them. FollowWorldPoint keeps each touch area over its world point,
 * and ComingSoon answers taps on a building with no scene. The click-sound list comes last,
 * because it can only gather buttons that already exist.
 */
#include "game/scenes/map/SelectMapScene.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RaycastBlocker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "game/scenes/DayNight.h"
#include "game/scenes/LoadSceneButton.h"
#include "game/scenes/SFXInvoke.h"
#include "game/scenes/SceneCameras.h"
#include "game/scenes/SceneKeys.h"
#include "game/scenes/TransitionGate.h"
#include "game/scenes/UIPopInOut.h"
#include "game/scenes/WorldReset.h"
#include "game/scenes/map/MapDayNight.h"
#include "game/scenes/map/MapRoads.h"
#include "game/services/RemoteConfigController.h"
#include "game/world/SDKManager.h"

using engine::Color;
using engine::Node;
using engine::RectTransform;

// --- FollowWorldPoint ---

void FollowWorldPoint::Follow() {
  // Everything is looked up afresh on each call, so if one of the four is missing the element
  // simply stays where it was last put.
  const Node* point = target.Get();
  const engine::Camera* camera = engine::Camera::Main();
  RectTransform* rect = node().GetComponent<RectTransform>();
  const engine::Canvas* canvas = node().GetComponentInParent<engine::Canvas>();
  if (point == nullptr || camera == nullptr || rect == nullptr || canvas == nullptr) return;
  const float scale = canvas->ScaleFactor();
  // Both the position and the size are divided by this scale below, so zero must not get through.
  if (scale <= 0.0f) return;
  const glm::vec2 screen = camera->WorldToScreen2D(glm::vec2(point->Position()));
  // The orthographic size is half the visible height in world units: a screen 1080 pixels high
  // with size 5 gives 1080 / 10 = 108 pixels per unit.
  const float pixelsPerUnit = camera->ScreenSize().y / (2.0f * camera->OrthographicSize());
  // With both anchors on the same corner of the parent, the anchored position is a plain offset
  // from that corner and the size delta is the full size.
  rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect->SetAnchoredPosition(screen / scale);
  // World units become pixels, then canvas units: a box 4.4 wide at 108 pixels per unit and canvas
  // scale 2 is 4.4 * 108 / 2 = 237.6 wide.
  rect->SetSizeDelta(size * pixelsPerUnit / scale);
}

// --- ComingSoon ---

void ComingSoon::Start() {
  if (Node* s = sign.Get()) s->SetActive(false);
  if (engine::Button* button = node().GetComponent<engine::Button>()) {
    // The listener captures this, so its connection is kept in click_ and goes away with the
    // component.
    click_ = button->AddClickListener([this] { Show(); });
  }
}

// Starts the countdown that Update runs down. A second tap while the sign is up sets the full time
// again and does not add to it.
void ComingSoon::Show() {
  Node* s = sign.Get();
  if (s == nullptr) return;
  s->SetActive(true);
  left_ = kShowSeconds;
}

// Hides the sign once, on the frame where the countdown crosses zero: 0.01 left and a step of
// 0.016 gives -0.006, the sign goes, and from the next frame on the first check returns.
void ComingSoon::Update() {
  if (left_ <= 0.0f) return;
  left_ -= node().GetScene()->GetEngine().GetTime().deltaTime;
  if (left_ > 0.0f) return;
  if (Node* s = sign.Get()) {
    // A sign with a pop animation leaves through it; one without is switched off at once.
    if (auto* pop = s->GetComponent<UIPopInOut>()) {
      pop->GoOut();
    } else {
      s->SetActive(false);
    }
  }
}

namespace select_map {

namespace {

// The palette of the game's art (assets/art/STYLE.md).
const Color kInk{0.239f, 0.169f, 0.208f, 1.0f};
const Color kCream{1.0f, 0.973f, 0.925f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGrass{0.733f, 0.886f, 0.659f, 1.0f};
const Color kPark{0.608f, 0.831f, 0.565f, 1.0f};
const Color kRoad{0.549f, 0.525f, 0.596f, 1.0f};
const Color kPavement{0.953f, 0.851f, 0.694f, 1.0f};
// White with no alpha: raising the alpha alone brings a light up in its sprite's own colours.
const Color kTransparent{1.0f, 1.0f, 1.0f, 0.0f};
// Deep blue dusk; its alpha is how dark the night gets and how long the fade takes (1.67 s).
const Color kNight{0.122f, 0.149f, 0.361f, 0.5f};

constexpr float kRoundButton = 112.0f;  // as the rest of the interface: about 10 mm on a phone
// Centre line of the main street. The road, its pavement, the dashes and the waypoints are derived
// from it, but lamps, bushes and buildings have heights of their own and would not move along.
constexpr float kMainStreetY = -0.8f;
// Around the centre line at -0.8 this puts the main road between y -1.6 and 0.
constexpr float kStreetWidth = 1.6f;
// Used with both signs, for one side street at x -4.4 and one at 4.4.
constexpr float kSideStreetX = 4.4f;
constexpr float kLane = 0.4f;  // from the road line to a lane's middle

// Drawing order on the map: ground, roads, things standing (sorted by height), the night shade,
// the cars (which tint themselves at night), the lights.
constexpr std::int32_t kGroundOrder = -100;
// Pavements use this minus one, -91, which still lies over the ground at -100 and the park at -99.
constexpr std::int32_t kRoadOrder = -90;
constexpr std::int32_t kMarkOrder = -85;
constexpr std::int32_t kStandingOrder = 0;
constexpr std::int32_t kShadeOrder = 100;
constexpr std::int32_t kCarOrder = 105;
constexpr std::int32_t kLightOrder = 120;

// Makes a child node with one sprite and returns the renderer, so callers can go on to tint it or
// reach its node. Only sprites in kStandingOrder get their y as depth; the others stay at z 0 and
// are layered by sorting order alone.
engine::SpriteRenderer* AddSprite(Node& parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                                  std::int32_t order, glm::vec2 scale = {1.0f, 1.0f}, const Color& color = kWhite) {
  Node* node = parent.CreateChild(name);
  // Things further up the map stand behind things lower down.
  node->SetLocalPosition({at.x, at.y, order == kStandingOrder ? at.y : 0.0f});
  node->SetLocalScale({scale.x, scale.y, 1.0f});
  auto* renderer = node->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::AssetRef{sprite});
  renderer->SetSortingOrder(order);
  renderer->SetColor(color);
  return renderer;
}

// A light of the night: drawn as authored over the shade, invisible by day.
engine::SpriteRenderer* AddLight(Node& parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                                 glm::vec2 scale = {1.0f, 1.0f}) {
  engine::SpriteRenderer* light = AddSprite(parent, name, sprite, at, kLightOrder, scale, kTransparent);
  light->SetUnlit(true);
  return light;
}

// The size is passed on as the sprite's scale, so the figures are world units as long as MapBlock
// measures one unit by one.
void AddBlock(Node& parent, const std::string& name, glm::vec2 centre, glm::vec2 size, const Color& color,
              std::int32_t order) {
  AddSprite(parent, name, "MapBlock", centre, order, size, color);
}

// Pavements are one order below every road, so where streets cross, the pavement of one never
// covers the roadway of the other.
void AddStreets(Node& world) {
  Node* streets = world.CreateChild("Streets");
  AddBlock(*streets, "Ground", {0.0f, 0.0f}, {32.0f, 12.0f}, kGrass, kGroundOrder);
  // The park reaches x 3.7 on either side and y -1.9 at the top, while the pavements' inner edges
  // are at 3.25 and -1.95. It tucks under them, so no strip of ground shows between.
  AddBlock(*streets, "Park", {0.0f, -3.55f}, {7.4f, 3.3f}, kPark, kGroundOrder + 1);
  // The extra 0.7 shows as 0.35 of pavement on each side of the road.
  const float pavement = kStreetWidth + 0.7f;
  AddBlock(*streets, "MainStreetPavement", {0.0f, kMainStreetY}, {32.0f, pavement}, kPavement, kRoadOrder - 1);
  for (float x : {-kSideStreetX, kSideStreetX}) {
    AddBlock(*streets, "SideStreetPavement", {x, 0.0f}, {pavement, 12.0f}, kPavement, kRoadOrder - 1);
  }
  AddBlock(*streets, "MainStreet", {0.0f, kMainStreetY}, {32.0f, kStreetWidth}, kRoad, kRoadOrder);
  for (float x : {-kSideStreetX, kSideStreetX}) {
    AddBlock(*streets, "SideStreet", {x, 0.0f}, {kStreetWidth, 12.0f}, kRoad, kRoadOrder);
  }
  // Lane lines, leaving the crossings clear.
  for (float x = -15.5f; x <= 15.5f; x += 1.2f) {
    // The inner abs folds the left half onto the right, so one test serves both crossings. Around
    // x -4.4 the dashes at -4.7 and -3.5 are dropped, while those at -5.9 and -2.3 stay.
    if (std::abs(std::abs(x) - kSideStreetX) < 1.2f) continue;
    AddSprite(*streets, "Dash", "MapRoadDash", {x, kMainStreetY}, kMarkOrder);
  }
  for (float sx : {-kSideStreetX, kSideStreetX}) {
    for (float y = -5.6f; y <= 5.6f; y += 1.2f) {
      // A side street meets only the main street, so one distance is enough: the dash at y -0.8
      // would lie in the middle of the crossing and is left out.
      if (std::abs(y - kMainStreetY) < 1.2f) continue;
      Node* dash = AddSprite(*streets, "Dash", "MapRoadDash", {sx, y}, kMarkOrder)->GetNode();
      // The dash is used unturned along the main street, so a side street needs it turned by a
      // quarter.
      dash->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
  }
}

struct Greenery {
  const char* sprite;
  glm::vec2 at;
};

// The order of the table does not matter: the y of each entry also gives its depth, so lower
// plants stand in front of higher ones.
void AddGreenery(Node& world) {
  Node* green = world.CreateChild("Greenery");
  const Greenery trees[] = {
      {"MapTree", {-11.6f, 3.4f}},  {"MapTree", {-5.9f, 4.0f}},   {"MapTree", {-11.4f, -4.9f}},
      {"MapTree", {-9.6f, -3.4f}},  {"MapTree", {-10.3f, -2.6f}}, {"MapTree", {-2.8f, -5.0f}},
      {"MapTree", {2.9f, -5.0f}},   {"MapTree", {6.4f, -4.9f}},   {"MapTree", {11.7f, -4.6f}},
      {"MapTree", {11.9f, 4.2f}},   {"MapTree", {-3.0f, -2.6f}},  {"MapTree", {3.1f, -2.7f}},
      {"MapBush", {-10.2f, 0.35f}}, {"MapBush", {-5.7f, 0.35f}},  {"MapBush", {5.8f, 0.35f}},
      {"MapBush", {11.6f, 0.35f}},  {"MapBush", {-1.6f, -4.9f}},  {"MapBush", {1.6f, -4.9f}},
      {"MapBush", {9.6f, -2.4f}},   {"MapBush", {-11.6f, -2.3f}},
  };
  for (const Greenery& g : trees) AddSprite(*green, g.sprite, g.sprite, g.at, kStandingOrder);
}

// One row describes both the drawn building and its touch area. The box does not follow from the
// sprite, so moving or scaling a building means changing box and boxAt by hand too.
struct Building {
  const char* name;        // the button's name: what a finger (and a scenario) taps
  std::string_view scene;  // the room it opens; empty: no room yet
  const char* sprite;
  glm::vec2 at;     // bottom centre, world
  float scale;      // of the sprite
  glm::vec2 box;    // the touch area, world units, centred over the building
  glm::vec2 boxAt;  // the touch area's centre
};

// Shown over a building with no room yet.
Node* AddSoonSign(Node& parent) {
  Node* sign = parent.CreateChild("ComingSoonSign");
  RectTransform& rect = RectTransform::Ensure(*sign);
  // The sign hangs on the middle of the area's top edge. With its centre 50 above that edge and a
  // height of 110, it overlaps the area by 5.
  rect.PlaceAt({0.5f, 1.0f}, {0.0f, 50.0f}, {300.0f, 110.0f});
  rect.SetPivot({0.5f, 0.5f});
  auto* panel = sign->AddComponent<engine::UiImage>();
  panel->SetSprite(engine::AssetRef{"Panel"});
  // Sliced with 24 wide borders, the panel keeps its corners in shape when stretched to 300 by
  // 110.
  panel->SetType(engine::UiImageType::Sliced);
  panel->SetBorder({24.0f, 24.0f}, {24.0f, 24.0f});
  panel->SetColor(kCream);
  // Neither the panel nor its text takes touches, so the sign does not get in the way of what lies
  // beneath it.
  panel->SetRaycastTarget(false);
  Node* label = sign->CreateChild("Label");
  RectTransform::Ensure(*label).StretchToParent({12.0f, 8.0f}, {12.0f, 8.0f});
  auto* text = label->AddComponent<engine::Text>();
  text->SetText("Coming soon!");
  text->SetFontSize(40.0f);
  text->SetColor(kInk);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetRaycastTarget(false);
  // ComingSoon::Update looks for this component on the sign to decide how to hide it.
  sign->AddComponent<UIPopInOut>();
  return sign;
}

Node* AddBadge(Node& parent) {
  Node* badge = parent.CreateChild("BadgeNew");
  RectTransform& rect = RectTransform::Ensure(*badge);
  // At the building's top left: its top right runs under the day/night button.
  rect.PlaceAt({0.0f, 1.0f}, {30.0f, -30.0f}, {84.0f, 84.0f});
  rect.SetPivot({0.5f, 0.5f});
  auto* image = badge->AddComponent<engine::UiImage>();
  image->SetSprite(engine::AssetRef{"Badge"});
  image->SetPreserveAspect(true);
  // The badge sits on the building's button and must not catch taps meant for it.
  image->SetRaycastTarget(false);
  return badge;
}

// Shared by the corner buttons of the map. It returns the button so that callers can put an icon
// on it or pass it on; an empty onClick is allowed and adds no listener.
engine::Button* AddRoundButton(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                               const std::string& base, std::function<void()> onClick) {
  Node* node = engine::ui_build::AddElement(parent, name, anchor, position, {kRoundButton, kRoundButton});
  auto* disc = node->AddComponent<engine::UiImage>();
  disc->SetSprite(engine::AssetRef{base});
  disc->SetPreserveAspect(true);
  // Faint pixels do not count as a hit, so the clear corners of the square element are not part of
  // the round button.
  disc->SetAlphaHitThreshold(0.3f);
  auto* button = node->AddComponent<engine::Button>();
  button->SetPressedSprite(engine::AssetRef{"ButtonRound-Pressed"});
  // Release detaches the listener from the returned connection, which would otherwise end with
  // this statement. The listener then stays for the button's life, so what it captures must stay
  // valid or be checked, as the handles below are.
  if (onClick) button->AddClickListener(std::move(onClick)).Release();
  node->AddComponent<UIPopInOut>();
  return button;
}

// Each road is a list of indices into points, in driving order.
struct Traffic {
  std::vector<glm::vec2> points;
  std::vector<std::vector<int>> roads;
};

// The waypoints sit on the road lines; cars keep kLane to the right of them.
Traffic MapTraffic() {
  // The ends lie at x 14 on either side, 1.5 beyond the map picture's edges at 12.5, so roads
  // begin and end outside it.
  const float west = -14.0f;
  const float east = 14.0f;
  const float north = 6.0f;
  const float south = -6.0f;
  Traffic t;
  // Roads name these points by position, and BuildSelectMap creates its nodes in the same order,
  // so add new points at the end. Road {6, 3, 7}, for example, runs from the right street's north
  // end over its crossing to the south end.
  t.points = {
      {west, kMainStreetY},           // 0 the main street's west end
      {east, kMainStreetY},           // 1 its east end
      {-kSideStreetX, kMainStreetY},  // 2 the left crossing
      {kSideStreetX, kMainStreetY},   // 3 the right crossing
      {-kSideStreetX, north},         // 4 the left street's north end
      {-kSideStreetX, south},         // 5 its south end
      {kSideStreetX, north},          // 6 the right street's north end
      {kSideStreetX, south},          // 7 its south end
  };
  // The three cars the map opens with take the first three roads: none of them turns into
  // another's lane.
  t.roads = {{0, 1}, {1, 0}, {6, 3, 7}, {5, 2, 4}, {4, 2, 1}, {7, 3, 0}, {0, 2, 5}, {1, 3, 6}};
  return t;
}

// The looks share all their sprites and differ only in paint and speed.
std::vector<CarTemplate> CarLooks() {
  struct Paint {
    Color day;
    float speed;
  };
  const Paint paints[] = {
      {{0.949f, 0.482f, 0.400f, 1.0f}, 2.6f},  // coral
      {{0.353f, 0.690f, 0.910f, 1.0f}, 2.2f},  // sky
      {{1.0f, 0.788f, 0.290f, 1.0f}, 2.4f},    // sun
      {{0.424f, 0.753f, 0.478f, 1.0f}, 2.0f},  // leaf
      {{0.725f, 0.545f, 0.769f, 1.0f}, 2.8f},  // plum light
  };
  std::vector<CarTemplate> looks;
  for (const Paint& p : paints) {
    CarTemplate car;
    // Both sprite lists go up, down, left, right. Keep them in step, or a car gets the beam of
    // another direction.
    car.dirSprite = {engine::AssetRef{"MapCar-Up"}, engine::AssetRef{"MapCar-Down"}, engine::AssetRef{"MapCar-Left"},
                     engine::AssetRef{"MapCar-Right"}};
    car.nightDirSprite = {engine::AssetRef{"MapCarBeam-Up"}, engine::AssetRef{"MapCarBeam-Down"},
                          engine::AssetRef{"MapCarBeam-Left"}, engine::AssetRef{"MapCarBeam-Right"}};
    car.nightSprite = engine::AssetRef{"MapCarLit"};
    // The night colour is worked out from this one: coral's red 0.949 becomes 0.949 * 0.55 + 0.08
    // = 0.602 and its blue 0.4 becomes 0.42. Even a full channel ends at 0.75 or less, so nothing
    // overflows.
    car.dayColor = p.day;
    // At night a car keeps its colour, dimmed toward the dusk blue, so a child still knows it.
    car.nightColor = Color{p.day.r * 0.55f + 0.08f, p.day.g * 0.55f + 0.09f, p.day.b * 0.55f + 0.2f, 1.0f};
    car.speed = p.speed;
    car.offsetValue = kLane;
    car.sortingOrder = kCarOrder;
    looks.push_back(car);
  }
  return looks;
}

// The Lunar New Year decorations: lantern strings between the street lamps, lit at night, and
// sparks rising over the park at night. They exist only in the festival season; otherwise the map takes them away.
EventMapControl* AddFestive(Node& world) {
  Node* festive = world.CreateChild("Festive");
  auto* control = festive->AddComponent<EventMapControl>();
  // The height of the lamp glows, since lamps stand at y 0.1 and glow 1.2 above that. The x pairs
  // below are the places of the four main street lamps, so moving a lamp means moving its string
  // as well.
  const float lampHead = 1.3f;
  for (const auto& [from, to] : {std::pair{-11.0f, -6.0f}, std::pair{6.0f, 11.0f}}) {
    Node* line = festive->CreateChild("LanternString");
    // The cord starts at the left lamp and is stretched to reach the right one: a gap of 5 divided
    // by 4 gives a scale of 1.25, which takes the sprite to be 4 units long.
    engine::SpriteRenderer* cord =
        AddSprite(*line, "Cord", "MapLanternString", {from, lampHead}, kStandingOrder, {(to - from) / 4.0f, 1.0f});
    // Replaces the depth AddSprite took from the height. At z 1.3 the cord would fall behind the
    // house at 0.5 and the lamps at 0.1.
    cord->GetNode()->SetLocalPosition({from, lampHead, -5.0f});
    for (int i = 1; i <= 3; ++i) {
      // The lanterns hang at the quarters of the gap: between -11 and -6 they are at -9.75, -8.5
      // and -7.25. The curve below then lowers them by 0.2625, 0.35 and 0.2625.
      const float x = from + (to - from) * static_cast<float>(i) / 4.0f;
      // The cord sags to about 0.35 below its ends in the middle.
      const float sag = 0.35f * (1.0f - std::pow(2.0f * static_cast<float>(i) / 4.0f - 1.0f, 2.0f));
      // These glows go into the control's own list and not into the map's nightLightRender, so
      // they stay with the festive set.
      control->nightLightRender.emplace_back(
          AddLight(*line, "LanternGlow", "MapLanternGlow", {x, lampHead - sag - 0.46f}));
      // Over the night's shade and unlit: a lantern is a light of its own.
      engine::SpriteRenderer* lantern = AddSprite(*line, "Lantern", "MapLantern", {x, lampHead - sag}, kLightOrder + 1);
      lantern->SetUnlit(true);
    }
    // The whole string is handed over as one node, with cord, glows and lanterns under it.
    control->eventObject.emplace_back(line);
  }
  // Sky lanterns rising from the fountain's park.
  Node* sparks = festive->CreateChild("LanternSparks");
  // The same spot as the fountain in BuildSelectMap; the two figures are written separately and
  // have to be changed together.
  sparks->SetLocalPosition({0.0f, -3.55f, 0.0f});
  auto* emitter = sparks->AddComponent<engine::ParticleEmitter>();
  emitter->SetSprite(engine::AssetRef{"MapFirefly"});
  // Three sparks a second, each living three seconds, make about nine in the air at once.
  emitter->SetRatePerSecond(3.0f);
  emitter->SetLifetime(3.0f);
  emitter->SetStartSpeed(0.6f, 0.3f);
  emitter->SetDirection(90.0f, 50.0f);
  emitter->SetSizeOverLife(0.8f, 0.2f);
  // The end colour has no alpha, so a spark fades out before its life ends and does not vanish
  // suddenly.
  emitter->SetColorOverLife(Color{1.0f, 0.8f, 0.5f, 1.0f}, Color{1.0f, 0.5f, 0.4f, 0.0f});
  emitter->SetSortingOrder(kLightOrder);
  // The emitter does not start by itself; the control gets its handle below to play it.
  emitter->SetPlayOnAwake(false);
  control->particleLatern = engine::Handle<engine::ParticleEmitter>(emitter);
  return control;
}

}  // namespace

engine::Status BuildSelectMap(engine::Scene& scene) {
  scene.CreateNode("SDKManager")->AddComponent<SDKManager>();
  Node* cameraNode = scene.CreateNode("Main Camera");
  // FollowWorldPoint finds the camera through Camera::Main(), which is why this node carries the
  // main camera tag.
  cameraNode->SetTag(engine::Camera::kMainCameraTag);
  cameraNode->SetLocalPosition({0.0f, 0.0f, CameraMove::kCameraZ});
  auto* camera = cameraNode->AddComponent<engine::Camera>();
  // The same green as the ground, so a view past the ground block shows no edge.
  camera->SetBackgroundColor(kGrass);

  Node* world = scene.CreateNode("Map");
  AddStreets(*world);
  AddGreenery(*world);

  // --- day and night: the shade over everything, and the lights over the shade ---
  Node* night = world->CreateChild("Night");
  Node* lights = world->CreateChild("Lights");
  // Filled while the world is built and moved into MapDayNight at the end: the shade, the lights
  // that come up with the night, and the nodes switched on as a whole.
  std::vector<engine::Handle<engine::SpriteRenderer>> nightRender;
  std::vector<engine::Handle<engine::SpriteRenderer>> nightLightRender;
  std::vector<engine::Handle<Node>> nightGroup;
  // Has the night's hue but no alpha, so the map opens by day. At 34 by 14 it reaches one unit
  // past the ground on every side.
  nightRender.emplace_back(AddSprite(*night, "Shade", "MapBlock", {0.0f, 0.0f}, kShadeOrder, {34.0f, 14.0f},
                                     Color{kNight.r, kNight.g, kNight.b, 0.0f}));

  // The fountain in the park; its lit water follows the lights.
  const glm::vec2 fountainAt{0.0f, -3.55f};
  AddSprite(*world, "Fountain", "MapFountain", fountainAt, kStandingOrder);
  // Lies exactly over the day fountain. It is not added to nightLightRender, because MapDayNight
  // receives it in a field of its own.
  engine::SpriteRenderer* fountain = AddLight(*lights, "FountainLit", "MapFountain-Lit", fountainAt);

  // Street lamps on the pavements, with their glow.
  const glm::vec2 lamps[] = {{-11.0f, 0.1f}, {-6.0f, 0.1f},  {6.0f, 0.1f},  {11.0f, 0.1f},
                             {-5.9f, -3.9f}, {-3.3f, -4.1f}, {3.3f, -4.1f}, {5.9f, -3.9f}};
  for (const glm::vec2& at : lamps) {
    AddSprite(*world, "Lamp", "MapLamp", at, kStandingOrder);
    // The glow belongs at the lamp's head, 1.2 above the foot that the table gives.
    nightLightRender.emplace_back(AddLight(*lights, "LampGlow", "MapLampGlow", at + glm::vec2{0.0f, 1.2f}));
  }
  // Fireflies over the park, only at night.
  Node* fireflies = world->CreateChild("Fireflies");
  const glm::vec2 sparks[] = {{-2.0f, -3.0f}, {1.7f, -2.4f},  {2.6f, -4.0f}, {-2.9f, -4.2f}, {0.6f, -4.8f},
                              {-9.0f, -4.3f}, {10.2f, -3.6f}, {-7.0f, 2.6f}, {7.4f, -3.1f}};
  for (const glm::vec2& at : sparks) {
    // Made with AddSprite and full alpha, unlike the other lights: fireflies are hidden by
    // switching off their parent node.
    engine::SpriteRenderer* spark = AddSprite(*fireflies, "Firefly", "MapFirefly", at, kLightOrder);
    spark->SetUnlit(true);
  }
  nightGroup.emplace_back(fireflies);
  // Off from the start, to match the shade's zero alpha.
  fireflies->SetActive(false);

  // --- the buildings ---
  const Building buildings[] = {
      {"BuildingHouse", scene_keys::kGameRoom1, "MapHouse", {-8.0f, 0.5f}, 1.0f, {4.4f, 3.9f}, {-8.0f, 2.4f}},
      {"BuildingSalon", scene_keys::kGameRoom3, "", {0.15f, 0.5f}, 1.0f, {6.6f, 3.2f}, {0.15f, 2.0f}},
      {"BuildingSchool", scene_keys::kGameRoom4, "MapSchool", {8.2f, 0.5f}, 1.0f, {5.2f, 4.3f}, {8.2f, 2.6f}},
      {"BuildingCafe", "", "MapCafe", {-7.3f, -4.9f}, 0.9f, {2.6f, 2.8f}, {-7.3f, -3.7f}},
  };
  // First walk over the table, for the sprites. The touch areas follow in a second walk, once the
  // canvas exists.
  Node* standing = world->CreateChild("Buildings");
  for (const Building& b : buildings) {
    // This row has no sprite name and is drawn here as two buildings. Its single touch area, 6.6
    // wide around x 0.15, runs from -3.15 to 3.45 and covers both.
    if (b.scene == scene_keys::kGameRoom3) {
      // The salon and the stadium share one building lot and open one room.
      AddSprite(*standing, "Salon", "MapSalon", {-1.7f, 0.5f}, kStandingOrder, {0.85f, 0.85f});
      AddSprite(*standing, "Stadium", "MapStadium", {1.75f, 0.6f}, kStandingOrder, {0.7f, 0.7f});
      nightLightRender.emplace_back(AddLight(*lights, "SalonLit", "MapSalon-Lit", {-1.7f, 0.5f}, {0.85f, 0.85f}));
      nightLightRender.emplace_back(AddLight(*lights, "StadiumLit", "MapStadium-Lit", {1.75f, 0.6f}, {0.7f, 0.7f}));
      continue;
    }
    AddSprite(*standing, b.sprite, b.sprite, b.at, kStandingOrder, {b.scale, b.scale});
    // The lit picture is found by adding \"-Lit\" to the sprite's name, as in MapHouse-Lit, so a
    // new building needs an asset of that name. The same place and scale make it cover the day
    // picture exactly.
    nightLightRender.emplace_back(
        AddLight(*lights, std::string(b.sprite) + "Lit", std::string(b.sprite) + "-Lit", b.at, {b.scale, b.scale}));
  }

  // --- the traffic ---
  Node* roadsNode = world->CreateChild("Roads");
  auto* roadList = roadsNode->AddComponent<MapChoosing_RoadList>();
  const Traffic traffic = MapTraffic();
  // Nodes are added in the order of traffic.points, which keeps the indices in the roads valid.
  for (std::size_t i = 0; i < traffic.points.size(); ++i) {
    Node* point = roadsNode->CreateChild("Point" + std::to_string(i));
    point->SetLocalPosition({traffic.points[i].x, traffic.points[i].y, 0.0f});
    roadList->pointList.emplace_back(point);
  }
  for (const std::vector<int>& road : traffic.roads) roadList->roads.push_back(Road{road});
  roadList->car = CarLooks();
  roadList->timePerCarSpawn = 2.5f;

  auto* pan = scene.CreateNode("CameraMove")->AddComponent<CameraMove>();
  pan->mainCamera = engine::Handle<engine::Camera>(camera);
  pan->minPosX = kMinPosX;
  pan->maxPosX = kMaxPosX;

  // --- the interface ---
  Node* root = scene.CreateNode("Canvas");
  root->AddComponent<engine::Canvas>();
  auto* loader = root->AddComponent<LoadSceneButton>();
  loader->interstitialType = static_cast<std::int32_t>(InterstitialType::Back);
  engine::Handle<LoadSceneButton> load(loader);

  // Created before the round buttons, so those come later among the canvas's children and lie over
  // the touch areas.
  Node* touchAreas = root->CreateChild("Buildings");
  // FollowWorldPoint measures from the parent's corner, so this parent has to fill the canvas for
  // screen positions to fit.
  RectTransform::Ensure(*touchAreas).StretchToParent();
  for (const Building& b : buildings) {
    // An empty world node marks the centre of the touch area, which is not the building's foot:
    // the house stands at y 0.5 but its area is centred at 2.4.
    Node* anchor = standing->CreateChild(std::string(b.name) + "Centre");
    anchor->SetLocalPosition({b.boxAt.x, b.boxAt.y, 0.0f});
    Node* area = touchAreas->CreateChild(b.name);
    // FollowWorldPoint places the pivot, so it must be the centre for the box to lie evenly around
    // the anchor.
    RectTransform::Ensure(*area).SetPivot({0.5f, 0.5f});
    area->AddComponent<engine::RaycastBlocker>();
    area->AddComponent<engine::Button>();
    area->AddComponent<PanThrough>();
    auto* follow = area->AddComponent<FollowWorldPoint>();
    follow->target = engine::Handle<Node>(anchor);
    follow->size = b.box;
    // A building gets either a sign or a scene trigger. The continue keeps a trigger with an empty
    // scene name from being added.
    if (b.scene.empty()) {
      area->AddComponent<ComingSoon>()->sign = engine::Handle<Node>(AddSoonSign(*area));
      continue;
    }
    auto* trigger = area->AddComponent<LoadSceneTrigger>();
    trigger->sceneName = std::string(b.scene);
    trigger->timeWait = 0.3f;
    trigger->interstitialType = static_cast<std::int32_t>(InterstitialType::OpenHouse);
    // Every building that opens a scene, except the house, gets a badge, and its trigger holds the
    // handle.
    if (b.scene != scene_keys::kGameRoom1) trigger->objNew = engine::Handle<Node>(AddBadge(*area));
  }

  // The tap comes long after this function has returned, so the listener holds a handle and checks
  // it each time.
  AddRoundButton(*root, "ButtonBack", {0.0f, 1.0f}, {100.0f, -100.0f}, "ButtonBack", [load] {
    if (LoadSceneButton* l = load.Get()) l->LoadScene(std::string(scene_keys::kHome));
  });
  // The world reset is offered here, where no room is open.
  engine::Engine* eng = &scene.GetEngine();
  engine::Button* reset = AddRoundButton(*root, "ButtonResetWorld", {1.0f, 0.0f}, {-100.0f, 100.0f}, "ButtonRoundCoral",
                                         [eng] { world_reset::OpenResetDialog(*eng); });
  Node* resetIcon = engine::ui_build::AddElement(reset->node(), "Icon", {0.5f, 0.5f}, {0.0f, 4.0f}, {62.0f, 62.0f});
  auto* resetImage = resetIcon->AddComponent<engine::UiImage>();
  resetImage->SetSprite(engine::AssetRef{"IconReset"});
  resetImage->SetPreserveAspect(true);
  // The icon lies on top of the disc and must let touches through to the button; the dial further
  // down does the same.
  resetImage->SetRaycastTarget(false);

  auto* dayNight = root->AddComponent<MapDayNight>();
  engine::Handle<MapDayNight> dayNightHandle(dayNight);
  engine::Button* change =
      AddRoundButton(*root, "ButtonDayNight", {1.0f, 1.0f}, {-100.0f, -100.0f}, "ButtonRound", [dayNightHandle] {
        if (MapDayNight* d = dayNightHandle.Get()) d->ToDay();
      });
  // A separate child, so MapDayNight can be given the dial without the button around it.
  Node* dial = engine::ui_build::AddElement(change->node(), "Dial", {0.5f, 0.5f}, {0.0f, 4.0f}, {84.0f, 84.0f});
  auto* dialImage = dial->AddComponent<engine::UiImage>();
  dialImage->SetSprite(engine::AssetRef{"DayNightDial"});
  dialImage->SetPreserveAspect(true);
  dialImage->SetRaycastTarget(false);

  dayNight->mapRoadList = engine::Handle<MapChoosing_RoadList>(roadList);
  // The lists are empty after these moves, so any new night sprite has to be collected further up.
  dayNight->nightRender = std::move(nightRender);
  dayNight->nightLightRender = std::move(nightLightRender);
  dayNight->colorNight = kNight;
  dayNight->dayNightCircle = engine::Handle<Node>(dial);
  dayNight->buttonChange = engine::Handle<engine::Button>(change);
  dayNight->nightGroup = std::move(nightGroup);
  dayNight->fountain = engine::Handle<engine::SpriteRenderer>(fountain);
  // The festive set is built in every season; the setting read next tells MapDayNight whether it
  // is wanted.
  dayNight->tetHolidayMap = engine::Handle<EventMapControl>(AddFestive(*world));
  // The festive set follows the "tetHoliday" setting, as the title does.
  dayNight->tetHoliday = RemoteConfigController::TetHoliday(scene.GetEngine());

  auto* clicks = root->AddComponent<SFXInvoke>();
  // Passing true includes inactive buttons. Any button added to the canvas after this loop would
  // be missing from the list.
  for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
    clicks->listButton.emplace_back(button);
  }
  return {};
}

// The strings are the names the registry knows the components by. They are written out by hand, so
// renaming a class does not change them.
void RegisterMapComponents(engine::ComponentRegistry& registry) {
  registry.Register<CameraMove>("CameraMove");
  registry.Register<CameraController>("CameraController");
  registry.Register<CameraFollow>("CameraFollow");
  registry.Register<PanThrough>("PanThrough");
  registry.Register<MapChoosing_RoadList>("MapChoosing_RoadList");
  registry.Register<Car_InChoosingMap>("Car_InChoosingMap");
  registry.Register<MapDayNight>("MapDayNight");
  registry.Register<EventMapControl>("EventMapControl");
  registry.Register<FollowWorldPoint>("FollowWorldPoint");
  registry.Register<ComingSoon>("ComingSoon");
  registry.Register<ControlDayNight>("ControlDayNight");
  registry.Register<ControlDayNightLightGlobal>("ControlDayNightLightGlobal");
  registry.Register<ResetWorldCanvas>("ResetWorldCanvas");
}

}  // namespace select_map
