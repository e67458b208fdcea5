#pragma once

#include <string_view>

class QString;

// Caught failures are written to standard error, never shown to the player.
namespace trace {
void failure(std::string_view where, std::string_view what);
void failure(std::string_view where, const QString& what);
}  // namespace trace
