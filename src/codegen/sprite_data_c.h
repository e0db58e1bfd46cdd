#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/c_sprite_source.h"
#include "codegen/c_text_buffer.h"
#include "core/sprite.h"

namespace tilvane {

// The 16-bit values a sprite's pixels take in the data array: 16 per 8 x 8
// tile in 16-colour mode, 32 in 256-colour mode.
int SpriteValueCount(const Sprite& sprite);
int SpriteValueCount(const CSprite& sprite);
// The 32-byte object tiles the sprite takes: one per 8 x 8 tile in 16-colour
// mode, two in 256-colour mode.
int SpriteTileUnits(const Sprite& sprite);
int SpriteTileUnits(const CSprite& sprite);

// The sprite's pixels in the GBA's 8 x 8 tile layout, each value as "0x%4.4x,"
// and a line break after every 8th; ends with a line break.
std::string FormatSpriteData(const Sprite& sprite);
// The same text, appended to out.
void AppendSpriteData(CTextBuffer& out, const Sprite& sprite);
void AppendSpriteData(CTextBuffer& out, const CSprite& sprite);

// The same values as numbers, in the order the data array holds them: what
// the GBA reads from its tile memory. The text above is made from the same walk.
void AppendSpriteValues(std::vector<uint16_t>& out, const CSprite& sprite);
std::vector<uint16_t> SpriteValues(const Sprite& sprite);

}  // namespace tilvane
