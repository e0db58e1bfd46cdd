/*
 * Holds the sprites of a document by value and edits the list; positions outside it are ignored.
 */
#include "core/sprite_set.h"

#include <iterator>
#include <string>
#include <utility>

namespace tilvane {

Message TooManySpritesMessage() {
    return ErrorMessage("This sprite set has more than " + std::to_string(kMaxSpriteSetCount) +
                        " sprites\nand cannot be saved.");
}

SpriteSet SpriteSet::MakeInitial() {
    SpriteSet set;
    set.palette = MakeInitialPalette();
    // Set before the blank sprite is made, which takes its mode from here.
    set.is16Colour = 1;
    set.Append(set.MakeBlankSprite());
    return set;
}

void SpriteSet::AppendAll(std::vector<Sprite>&& more) {
    if (sprites.empty()) {
        sprites = std::move(more);
        return;
    }
    // Moves the sprites over, so the caller should not use the contents of more afterwards.
    sprites.insert(sprites.end(), std::make_move_iterator(more.begin()),
                   std::make_move_iterator(more.end()));
}

void SpriteSet::InsertAt(int i, const Sprite& sprite) { InsertAt(i, 1, sprite); }

// i may equal Count(), which appends. sprite must not refer to an element of this set.
void SpriteSet::InsertAt(int i, int count, const Sprite& sprite) {
    if (i < 0 || i > Count() || count <= 0) return;
    sprites.insert(sprites.begin() + i, static_cast<size_t>(count), sprite);
}

void SpriteSet::RemoveAt(int i) {
    if (i < 0 || i >= Count()) return;
    sprites.erase(sprites.begin() + i);
}

Sprite SpriteSet::MakeBlankSprite() const {
    Sprite sprite;
    sprite.SetColourMode(is16Colour == 1);
    return sprite;
}

}  // namespace tilvane
