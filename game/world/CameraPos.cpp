#include "game/world/CameraPos.h"

#include <cmath>
#include <limits>

#include "engine/core/Json.h"

std::string CameraPos::ToJson() const {
  engine::JsonWriter w;
  w.StartObject();
  w.Key("localPosX");
  w.Float(localPosX);
  w.Key("localPosY");
  w.Float(localPosY);
  w.EndObject();
  return w.Take();
}

std::optional<CameraPos> CameraPos::FromJson(std::string_view text) {
  auto doc = engine::ParseJson(text, "camera");
  if (!doc || !(*doc)->IsObject()) return std::nullopt;
  CameraPos pos;
  for (auto [name, field] : {std::pair{"localPosX", &pos.localPosX}, std::pair{"localPosY", &pos.localPosY}}) {
    const engine::JsonValue* v = engine::JsonMember(**doc, name);
    if (v == nullptr || !v->IsNumber()) continue;
    // Turning a number no float holds into a float is undefined, and would put the camera nowhere.
    // The largest float is written in its shortest form, which reads a little above it.
    constexpr double kBeyondFloat = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
    if (!(std::fabs(v->GetDouble()) < kBeyondFloat)) return std::nullopt;
    *field = static_cast<float>(v->GetDouble());
  }
  return pos;
}
