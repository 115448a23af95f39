#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// One authored action of a touch trigger: a call on a node of the same file. `call` is one of
// "Activate", "Deactivate", "ToggleActive" (the node), or an operation of the node's world object:
// "OnState", "OffState", "PlayAnimObject", "StopAnimObject", "StartEffect", "StopEffect".
struct TriggerEventAction {
  engine::Handle<engine::Node> target;
  std::string call;
};

template <>
struct engine::FieldCodec<TriggerEventAction> {
  static constexpr const char* kKind = "action";
  static Status Read(const JsonValue& v, TriggerEventAction& out, FieldContext& ctx) {
    if (!v.IsObject()) return field_detail::TypeError(ctx, "an action {\"target\", \"call\"}", v);
    const JsonValue* call = JsonMember(v, "call");
    if (call == nullptr || !call->IsString()) return field_detail::TypeError(ctx, "an action with a \"call\" name", v);
    out.call.assign(call->GetString(), call->GetStringLength());
    const JsonValue* target = JsonMember(v, "target");
    if (target == nullptr) return field_detail::TypeError(ctx, "an action with a \"target\" node", v);
    return FieldCodec<Handle<Node>>::Read(*target, out.target, ctx);
  }
  static void Write(JsonWriter& w, const TriggerEventAction& v) {
    w.StartObject();
    w.Key("target");
    FieldCodec<Handle<Node>>::Write(w, v.target);
    w.Key("call");
    w.String(v.call);
    w.EndObject();
  }
};

// A touchable node that fires its actions when its collider is pressed, unless an interface panel
// that blocks world touches is shown.
class TriggerEvent : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("events", &TriggerEvent::events);
  }

  std::vector<TriggerEventAction> events;

  // Code may listen too; listeners run after the authored actions.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // Runs the actions now.
  void Invoke();

 protected:
  void Update() override;

 private:
  std::vector<std::function<void()>> listeners_;
};
