/*
 * Turns values into text and joins them: Concat appends its arguments from left to right, each
 * through the AppendTo overload for its type.
 */
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// g++ 12 has no <format>: a few overloads that append values to a string.
inline void AppendTo(std::string& out, std::string_view s) { out.append(s); }
inline void AppendTo(std::string& out, const std::string& s) { out.append(s); }
inline void AppendTo(std::string& out, const char* s) { out.append(s ? s : "(null)"); }
inline void AppendTo(std::string& out, char c) { out.push_back(c); }
inline void AppendTo(std::string& out, bool b) { out.append(b ? "true" : "false"); }

// bool and char go to their own overloads above, so true gives "true" rather than 1. The buffer is
// ample: a 64-bit integer takes at most 20 characters.
template <class T>
  requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
void AppendTo(std::string& out, T value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

template <class T>
  requires std::floating_point<T>
void AppendTo(std::string& out, T value) {
  char buffer[64];
  // Without a precision argument this gives the shortest text that reads back to the same value,
  // so 0.1f becomes 0.1.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

template <class T>
  requires std::is_enum_v<T>
void AppendTo(std::string& out, T value) {
  AppendTo(out, static_cast<std::underlying_type_t<T>>(value));
}

template <class... Args>
std::string Concat(const Args&... args) {
  std::string out;
  (AppendTo(out, args), ...);
  return out;
}

}  // namespace engine
