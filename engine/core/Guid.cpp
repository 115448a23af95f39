/*
 * Makes random GUIDs from the system's random source and checks their text form. NewGuid fills 16
 * bytes, sets the version and variant bits, then writes the bytes as hexadecimal.
 */
#include "engine/core/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace engine {

void SecureRandomBytes(void* buffer, std::size_t size) {
  auto* out = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    const ssize_t got = getrandom(out, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::abort();  // no secure randomness: nothing safe to fall back to
    }
    // getrandom may return fewer bytes than asked for, so go on from where it stopped.
    out += got;
    size -= static_cast<std::size_t>(got);
  }
}

std::string NewGuid() {
  std::array<std::uint8_t, 16> bytes{};
  SecureRandomBytes(bytes.data(), bytes.size());
  // Only the top four bits change: 0xAB becomes 0x4B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}

// Version and variant digits are not checked, and upper-case letters are refused.
bool IsGuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
