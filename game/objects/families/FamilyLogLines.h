#pragma once

#include <string_view>

// The log lines of the behaviour families that tools and tests read.
namespace FamilyLog {

// A saved index past the end of the list it picks from; the node path, the list and the index
// follow. The authored look stays and the saved value is kept.
inline constexpr std::string_view kIndexOutOfList = "OBJECTS: saved index out of its list:";

}  // namespace FamilyLog
