#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Fills the buffer from the operating system's secure random source.
void SecureRandomBytes(void* buffer, std::size_t size);

// A fresh random (version 4) GUID in its 36-character lower-case hyphenated form:
// "3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b".
std::string NewGuid();

// True for exactly that form: 8-4-4-4-12 lower-case hexadecimal digits.
bool IsGuid(std::string_view text);

}  // namespace engine
