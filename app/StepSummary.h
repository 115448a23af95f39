#pragma once

#include <string>
#include <string_view>

#include "engine/core/Json.h"

// One line a person understands for a scenario step that ran: the step's own "say" text when it
// has one, else a plain account of what it did. `result` is the step's JSON output line.
std::string DescribeStep(const engine::JsonValue& step, std::string_view result);
