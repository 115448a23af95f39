#pragma once

#include <optional>
#include <vector>

#include "tools/validate/ContentValidator.h"

namespace validate {

// The game's object catalogue (number and name of every kind), or nothing while the game has none.
std::optional<std::vector<CatalogueKind>> GameCatalogue();

// The game's own content checks (see ValidateOptions::gameChecks), or none while the game has none.
std::function<GameCheckOutput(const ValidateOptions&, const std::set<std::string>&)> GameContentChecks();

}  // namespace validate
