#include "game/world/CameraPos.h"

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
    if (v != nullptr && v->IsNumber()) *field = v->GetFloat();
  }
  return pos;
}
