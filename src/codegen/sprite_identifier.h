#pragma once

#include <string>
#include <string_view>

namespace tilvane {

// The C identifier made of a sprite name, and whether the name had to change.
struct SpriteIdentifier {
    std::string identifier;
    bool changed = false;

    friend bool operator==(const SpriteIdentifier&, const SpriteIdentifier&) = default;
};

// Drops leading underscores, upper-cases ASCII letters, turns spaces into
// underscores and drops every other character that is not a letter, digit or
// underscore. An identifier that would begin with a digit gets a leading
// underscore. Empty when nothing usable is left.
SpriteIdentifier MakeSpriteIdentifier(std::string_view name);

}  // namespace tilvane
