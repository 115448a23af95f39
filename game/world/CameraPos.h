#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the room camera stood, stored under the room's camera key.
struct CameraPos {
  float localPosX = 0.0f;
  float localPosY = 0.0f;

  std::string ToJson() const;
  // Nothing when the text is not a JSON object or holds a number no float holds; a missing member
  // reads as 0.
  static std::optional<CameraPos> FromJson(std::string_view text);
};
