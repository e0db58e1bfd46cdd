#pragma once

#include <optional>
#include <string>

#include "core/message.h"
#include "formats/sprite_set_file.h"

namespace tilvane {

// A sprite set file read from disk, or the message that tells why it was not.
struct SpriteSetLoad {
    std::optional<SpriteSetDocument> document;
    Message failure;  // when document is empty
    // The file is whole, but check refused a record: the caller tells why.
    bool recordRefused = false;
};

// Reads and checks the whole file at path: "Failed to open file", the
// not-a-sprite-file and version refusals, or the damaged-file message.
// check, when given, is asked of every record's size before a sprite is made.
SpriteSetLoad LoadSpriteSetFile(const std::string& path, const SpriteRecordCheck& check = {});

}  // namespace tilvane
