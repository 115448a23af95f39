// The stored room: whatever text a damaged save holds, reading it must never crash, and what it
// reads must write back as a room that reads the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/world/RecordDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto room = RecordDictionary::FromJson(text, "fuzz");
  if (!room) return 0;
  const std::string written = room->ToJson();
  auto again = RecordDictionary::FromJson(written, "fuzz again");
  if (!again || again->ToJson() != written) std::abort();  // a room must survive its own round trip
  return 0;
}
