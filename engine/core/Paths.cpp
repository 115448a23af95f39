/*
 * Derives the save folder from environment variables, with the working directory as last resort,
 * and creates uniquely named temporary folders.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <string>

namespace engine {

std::filesystem::path DefaultDataDir() {
  // A relative path here is passed over in favour of HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / "plumvale";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "plumvale";
  }
  return std::filesystem::current_path() / "plumvale-data";
}

std::filesystem::path MakeTempDir(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place; on failure the result is an empty path.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace engine
