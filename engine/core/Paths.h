#pragma once

#include <filesystem>

namespace engine {

// Where saves live when no --data-dir is given: $XDG_DATA_HOME/plumvale, else ~/.local/share/plumvale.
std::filesystem::path DefaultDataDir();

// A new empty folder under the system's temporary folder, for runs that must not touch real saves.
std::filesystem::path MakeTempDir(const char* prefix);

}  // namespace engine
