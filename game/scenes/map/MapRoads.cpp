/*
 * Spawns cars at intervals and drives each one along a road's waypoints until it is destroyed at
 * the end. SpawnCar builds the car, lists it and hands it to StartMoving, which sets it on the
 * first waypoint and begins a leg. The car's Update moves it toward LegTarget and on arrival
 * begins the next leg or removes the car. StartLeg has to pick the direction before the car moves,
 * because the lane offset in LegTarget comes from it. List and cars refer to each other by handle
 * and check it before use.
 */
#include "game/scenes/map/MapRoads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

engine::Engine& EngineOf(const engine::Component& c) { return c.node().GetScene()->GetEngine(); }

glm::vec2 MoveTowards(glm::vec2 from, glm::vec2 to, float step) {
  const glm::vec2 d = to - from;
  const float length = glm::length(d);
  // Landing exactly on the target avoids overshoot, and equal points never reach the division.
  // From (0, 0) to (3, 4) with step 1 the result is (0.6, 0.8).
  if (length <= step || length == 0.0f) return to;
  return from + d / length * step;
}

}  // namespace

// --- MapChoosing_RoadList ---

void MapChoosing_RoadList::Start() {
  currentRoadsIndex = 0;
  for (int i = 0; i < 3; ++i) SpawnCar();
  // Then one more every timePerCarSpawn seconds. The first of them waits one interval too: one
  // started at once would often take the road of a car just started and drive inside it.
  started_ = true;
  untilSpawn_ = timePerCarSpawn;
  const int roadCount = static_cast<int>(roads.size());
  currentRoadsIndex = engine::Random::Range(0, 5 * roadCount);
}

void MapChoosing_RoadList::Update() {
  // An interval of zero or less leaves the map with just the cars from Start.
  if (!started_ || timePerCarSpawn <= 0.0f) return;
  untilSpawn_ -= EngineOf(*this).GetTime().deltaTime;
  if (untilSpawn_ > 0.0) return;
  // Adding the interval keeps the overrun: with 3 s and a timer at -0.02 the next car comes in
  // 2.98 s, so the rate does not drift with the frame time.
  untilSpawn_ += timePerCarSpawn;
  SpawnCar();
}

Car_InChoosingMap* MapChoosing_RoadList::SpawnCar() {
  if (car.empty() || roads.empty()) return nullptr;
  const CarTemplate& look = car[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(car.size())))];
  Car_InChoosingMap* spawned = Car_InChoosingMap::Build(node(), look);
  const int roadCount = static_cast<int>(roads.size());
  // The second modulo keeps a negative index in range: -1 with 4 roads gives -1, then 3.
  const int road = ((currentRoadsIndex % roadCount) + roadCount) % roadCount;
  // Listed before it starts, because StartMoving takes the car off again when the road is too
  // short.
  carList.emplace_back(spawned);
  ++currentRoadsIndex;
  spawned->StartMoving(*this, road, isNight);
  return spawned;
}

void MapChoosing_RoadList::ChangeCarsDayNight(bool night) {
  for (const engine::Handle<Car_InChoosingMap>& c : carList) {
    if (Car_InChoosingMap* driving = c.Get()) driving->ChangeDayNight(night);
  }
}

// This sets the engine's shared time scale, not one for the cars alone; negative values become 0.
void MapChoosing_RoadList::ChangeTimeScale() { EngineOf(*this).GetTime().timeScale = std::max(scaleTime, 0.0f); }

glm::vec2 MapChoosing_RoadList::PointAt(int index) const {
  if (index < 0 || index >= static_cast<int>(pointList.size())) return glm::vec2(0.0f);
  const engine::Node* point = pointList[static_cast<std::size_t>(index)].Get();
  return point != nullptr ? glm::vec2(point->Position()) : glm::vec2(0.0f);
}

void MapChoosing_RoadList::Forget(const Car_InChoosingMap& gone) {
  // Handles of cars already destroyed are swept out on the same pass.
  std::erase_if(carList,
                [&gone](const engine::Handle<Car_InChoosingMap>& c) { return !c.IsValid() || c.Get() == &gone; });
}

// --- Car_InChoosingMap ---

Car_InChoosingMap* Car_InChoosingMap::Build(engine::Node& parent, const CarTemplate& look) {
  engine::Node* root = parent.CreateChild("Car");
  auto* body = root->AddComponent<engine::SpriteRenderer>();
  body->SetSprite(look.dirSprite[kRight]);
  body->SetSortingOrder(look.sortingOrder);
  // Made even without a cabin sprite, since the beams hang from it; switching this one node shows
  // or hides cabin and beams together.
  engine::Node* night = root->CreateChild("Night");
  if (!look.nightSprite.key.empty()) {
    auto* cabin = night->AddComponent<engine::SpriteRenderer>();
    cabin->SetSprite(look.nightSprite);
    cabin->SetSortingOrder(look.sortingOrder + 200);
  }
  auto* car = root->AddComponent<Car_InChoosingMap>();
  car->speed = look.speed;
  car->dayColor = look.dayColor;
  car->nightColor = look.nightColor;
  car->offsetValue = look.offsetValue;
  car->spriteRenderer = engine::Handle<engine::SpriteRenderer>(body);
  car->spriteRendererNight = engine::Handle<engine::Node>(night);
  car->dirSprite = look.dirSprite;
  static constexpr const char* kNames[] = {"BeamUp", "BeamDown", "BeamLeft", "BeamRight"};
  for (int i = 0; i < 4; ++i) {
    engine::Node* beam = night->CreateChild(kNames[i]);
    auto* sprite = beam->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(look.nightDirSprite[static_cast<std::size_t>(i)]);
    // One below the cabin's order and well above the body's.
    sprite->SetSortingOrder(look.sortingOrder + 199);
    beam->SetActive(false);
    car->nightDirSprite[static_cast<std::size_t>(i)] = engine::Handle<engine::Node>(beam);
  }
  night->SetActive(false);
  return car;
}

// The result points into the list's roads, so do not keep it across a change to them.
const Road* Car_InChoosingMap::CurrentRoad() const {
  const MapChoosing_RoadList* list = roadlist.Get();
  if (list == nullptr || currentRoads < 0 || currentRoads >= static_cast<int>(list->roads.size())) return nullptr;
  return &list->roads[static_cast<std::size_t>(currentRoads)];
}

void Car_InChoosingMap::StartMoving(MapChoosing_RoadList& list, int roadIndex, bool night) {
  roadlist = engine::Handle<MapChoosing_RoadList>(&list);
  currentRoads = roadIndex;
  const Road* road = CurrentRoad();
  if (road == nullptr || road->point.size() < 2) {
    // A road of fewer than two waypoints leads nowhere.
    list.Forget(*this);
    engine::Destroy(&node());
    return;
  }
  node().SetPosition(glm::vec3(list.PointAt(road->point[0]), node().Position().z));
  currentPos = 1;
  // A zero offset makes StartLeg see the first lane as a change and move the car off the road
  // line.
  offset = glm::vec2(0.0f);
  ChangeDayNight(night);
  StartLeg();
}

glm::vec2 Car_InChoosingMap::LegTarget() const {
  const Road* road = CurrentRoad();
  const MapChoosing_RoadList* list = roadlist.Get();
  if (road == nullptr || list == nullptr || currentPos < 0 || currentPos >= static_cast<int>(road->point.size())) {
    // Giving the car's own position makes Update count it as arrived, which removes a car whose
    // list or road is gone.
    return glm::vec2(node().Position());
  }
  return list->PointAt(road->point[static_cast<std::size_t>(currentPos)]) + offset * offsetValue;
}

void Car_InChoosingMap::CheckDirection() {
  for (const engine::Handle<engine::Node>& beam : nightDirSprite) {
    if (engine::Node* n = beam.Get()) n->SetActive(false);
  }
  const Road* road = CurrentRoad();
  const MapChoosing_RoadList* list = roadlist.Get();
  if (road == nullptr || list == nullptr) return;
  // Measured to the bare waypoint from a car already in its lane, so offsetValue should stay below
  // kTurnDistance. Heading right at (10, -0.4) for (20, 0), d is (10, 0.4), and 0.4 is too small
  // to read as a turn up.
  const glm::vec2 d = list->PointAt(road->point[static_cast<std::size_t>(currentPos)]) - glm::vec2(node().Position());
  // Right-hand traffic: the lane lies to the right of the direction of travel.
  if (d.y > kTurnDistance) {
    direction_ = kUp;
    offset = {1.0f, 0.0f};
  } else if (d.y < -kTurnDistance) {
    direction_ = kDown;
    offset = {-1.0f, 0.0f};
  } else if (d.x < -kTurnDistance) {
    direction_ = kLeft;
    offset = {0.0f, 1.0f};
  } else if (d.x > kTurnDistance) {
    direction_ = kRight;
    offset = {0.0f, -1.0f};
  }
  // Still -1 when the first leg is too short to give a direction; the sprite from Build stays and
  // no beam lights.
  if (direction_ < 0) return;
  const auto index = static_cast<std::size_t>(direction_);
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetSprite(dirSprite[index]);
  if (engine::Node* beam = nightDirSprite[index].Get()) beam->SetActive(true);
}

void Car_InChoosingMap::StartLeg() {
  const glm::vec2 lane = offset;
  CheckDirection();
  // Onto the lane of the new direction: from the road line on the first leg, to the corner of the
  // two lanes at a turn. Going on the same way the car is in its lane already.
  if (offset != lane) {
    const glm::vec3 p = node().Position();
    // Arriving rightward at (10, -0.4) and turning up adds (0.4, 0), so the car goes on from
    // (10.4, -0.4).
    node().SetPosition(p + glm::vec3(offset * offsetValue, 0.0f));
  }
  driving_ = true;
}

void Car_InChoosingMap::Update() {
  if (!driving_) return;
  const glm::vec2 target = LegTarget();
  const glm::vec3 p = node().Position();
  const glm::vec2 now = MoveTowards(glm::vec2(p), target, speed * EngineOf(*this).GetTime().deltaTime);
  node().SetPosition(glm::vec3(now, p.z));
  if (std::abs(now.x - target.x) > kArriveDistance || std::abs(now.y - target.y) > kArriveDistance) return;
  ++currentPos;
  const Road* road = CurrentRoad();
  // CheckDirection indexes the waypoints with currentPos unchecked, so StartLeg may run only after
  // this test.
  if (road != nullptr && currentPos < static_cast<int>(road->point.size())) {
    StartLeg();
    return;
  }
  driving_ = false;
  // Off the list first, so a later day or night change no longer reaches this car.
  if (MapChoosing_RoadList* list = roadlist.Get()) list->Forget(*this);
  engine::Destroy(&node());
}

void Car_InChoosingMap::ChangeDayNight(bool night) {
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetColor(night ? nightColor : dayColor);
  if (engine::Node* lit = spriteRendererNight.Get()) lit->SetActive(night);
}
