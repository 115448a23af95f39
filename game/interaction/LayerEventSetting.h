#pragma once

#include <cstdint>

#include "engine/scene/ComponentRegistry.h"

// A layer chosen by a designer for an event; negative means none.
struct LayerEventSetting {
  std::int32_t layerID = 0;

  std::int32_t GetLayerID() const { return layerID < 0 ? -1 : layerID; }
};

// As an authored field: {"layerID": 12}.
template <>
struct engine::FieldCodec<LayerEventSetting> {
  static constexpr const char* kKind = "layerSetting";
  static Status Read(const JsonValue& v, LayerEventSetting& out, FieldContext& ctx) {
    const JsonValue* id = v.IsObject() ? JsonMember(v, "layerID") : nullptr;
    if (id == nullptr || !id->IsInt()) return field_detail::TypeError(ctx, "an object with an integer layerID", v);
    out.layerID = id->GetInt();
    return {};
  }
  static void Write(JsonWriter& w, const LayerEventSetting& v) {
    w.StartObject();
    w.Key("layerID");
    w.Int(v.layerID);
    w.EndObject();
  }
};
