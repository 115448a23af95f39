#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class Car_InChoosingMap;

// One road of the map: waypoints in driving order, by their index in the road list's points.
struct Road {
  std::vector<int> point;
};

// What a car looks like and how it drives; the map spawns cars from a list of these.
struct CarTemplate {
  std::array<engine::AssetRef, 4> dirSprite;       // up, down, left, right
  std::array<engine::AssetRef, 4> nightDirSprite;  // headlight beams in the same order
  engine::AssetRef nightSprite;                    // the lit cabin, shown at night
  engine::Color dayColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color nightColor{0.6f, 0.6f, 0.8f, 1.0f};
  float speed = 2.0f;
  float offsetValue = 0.4f;
  std::int32_t sortingOrder = 0;
};

// The map's traffic: cars keep coming along fixed roads, one every timePerCarSpawn seconds, each
// on the next road in turn, and leave at their road's end.
class MapChoosing_RoadList : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("pointList", &MapChoosing_RoadList::pointList)
        .Field("timePerCarSpawn", &MapChoosing_RoadList::timePerCarSpawn)
        .Field("currentRoadsIndex", &MapChoosing_RoadList::currentRoadsIndex)
        .Field("isNight", &MapChoosing_RoadList::isNight)
        .Field("scaleTime", &MapChoosing_RoadList::scaleTime);
  }

  std::vector<engine::Handle<engine::Node>> pointList;
  std::vector<Road> roads;
  std::vector<CarTemplate> car;
  std::vector<engine::Handle<Car_InChoosingMap>> carList;
  float timePerCarSpawn = 3.0f;
  std::int32_t currentRoadsIndex = 0;
  bool isNight = false;
  float scaleTime = 1.0f;

  // A car from a random template on the next road, with the map's day or night look.
  Car_InChoosingMap* SpawnCar();
  // Gives every car on the map the day or night look.
  void ChangeCarsDayNight(bool night);
  void ChangeTimeScale();
  // The waypoint's world position; the origin for an index with no node.
  glm::vec2 PointAt(int index) const;
  // Takes a car that has left its road off the list.
  void Forget(const Car_InChoosingMap& car);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool started_ = false;
  double untilSpawn_ = 0.0;
};

// One car of the map. Each leg it turns its sprite toward the next waypoint, keeps to the
// right-hand lane (offset x offsetValue beside the road line) and drives there at speed; at the
// road's end it leaves the list and is destroyed.
class Car_InChoosingMap : public engine::Component {
 public:
  // The order of the four direction sprites.
  enum Direction : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
  // Waypoints closer than this on both axes keep the previous sprite and lane.
  static constexpr float kTurnDistance = 1.0f;
  // A car is at its waypoint within this on both axes.
  static constexpr float kArriveDistance = 0.1f;

  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("currentRoads", &Car_InChoosingMap::currentRoads)
        .Field("currentPos", &Car_InChoosingMap::currentPos)
        .Field("speed", &Car_InChoosingMap::speed)
        .Field("dayColor", &Car_InChoosingMap::dayColor)
        .Field("nightColor", &Car_InChoosingMap::nightColor)
        .Field("spriteRenderer", &Car_InChoosingMap::spriteRenderer)
        .Field("spriteRendererNight", &Car_InChoosingMap::spriteRendererNight)
        .Field("dirSprite", &Car_InChoosingMap::dirSprite)
        .Field("night_dirSprite", &Car_InChoosingMap::nightDirSprite)
        .Field("offset", &Car_InChoosingMap::offset)
        .Field("offsetValue", &Car_InChoosingMap::offsetValue);
  }

  engine::Handle<MapChoosing_RoadList> roadlist;
  std::int32_t currentRoads = 0;
  std::int32_t currentPos = 0;
  float speed = 2.0f;
  engine::Color dayColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color nightColor{0.6f, 0.6f, 0.8f, 1.0f};
  engine::Handle<engine::SpriteRenderer> spriteRenderer;
  engine::Handle<engine::Node> spriteRendererNight;
  std::array<engine::AssetRef, 4> dirSprite;
  std::array<engine::Handle<engine::Node>, 4> nightDirSprite;  // given: night_dirSprite
  glm::vec2 offset{0.0f};
  float offsetValue = 0.4f;

  // Onto the road's first waypoint, heading for the second, with the day or night look.
  void StartMoving(MapChoosing_RoadList& list, int roadIndex, bool night);
  void ChangeDayNight(bool night);
  // The direction sprite shown now (kUp..kRight), -1 before the first turn.
  int Direction() const { return direction_; }
  // The point the current leg drives to.
  glm::vec2 LegTarget() const;

  // Builds a car node from a template under `parent` (not yet on a road).
  static Car_InChoosingMap* Build(engine::Node& parent, const CarTemplate& look);

 protected:
  void Update() override;

 private:
  void CheckDirection();
  void StartLeg();
  const Road* CurrentRoad() const;

  int direction_ = -1;
  bool driving_ = false;
};
