#pragma once

#include <vector>

#include "core/colour.h"
#include "core/message.h"
#include "core/sprite.h"

namespace tilvane {

// The most sprites a set file holds. Far beyond any real set; it keeps a
// damaged or hostile file, or a large bitmap cut small, from exhausting memory
// (a sprite takes over 4 KB in memory however small its image).
inline constexpr int kMaxSpriteSetCount = 65536;

// The refusal of a set that would hold more than kMaxSpriteSetCount sprites.
Message TooManySpritesMessage();

// The sprites of one document, in set order, with their shared palette and
// colour mode. Sprites are held by value.
class SpriteSet {
public:
    Palette palette{};
    int32_t is16Colour = 1;

    // One blank 16-colour sprite and the initial palette.
    static SpriteSet MakeInitial();

    int Count() const { return static_cast<int>(sprites.size()); }
    Sprite& At(int i) { return sprites[static_cast<size_t>(i)]; }
    const Sprite& At(int i) const { return sprites[static_cast<size_t>(i)]; }
    void Append(const Sprite& sprite) { sprites.push_back(sprite); }
    // Appends every sprite of more in order; into an empty set without a copy.
    void AppendAll(std::vector<Sprite>&& more);
    // The sprite takes position i; those from i on move up by one.
    void InsertAt(int i, const Sprite& sprite);
    // count copies of sprite take positions i to i + count - 1, in one move.
    void InsertAt(int i, int count, const Sprite& sprite);
    void RemoveAt(int i);
    void Clear() { sprites.clear(); }

    // A default sprite given the set's colour mode.
    Sprite MakeBlankSprite() const;

    friend bool operator==(const SpriteSet&, const SpriteSet&) = default;

private:
    std::vector<Sprite> sprites;
};

}  // namespace tilvane
