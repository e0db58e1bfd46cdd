/*
 * Turns a path into a loaded document or a message ready to show. The bytes are read whole under
 * the format's size limit and then parsed and checked in memory, and each refusal gets its wording
 * here.
 */
#include "formats/sprite_set_load.h"

#include <utility>

#include "formats/document_lines.h"
#include "formats/read_whole_file.h"

namespace tilvane {

namespace {

SpriteSetLoad Refused(std::string text) {
    return {std::nullopt, ErrorMessage(std::move(text))};
}

std::string DamagedText(const std::string& reason) {
    return "This sprite set file is damaged (" + reason +
           ").\nIt cannot be loaded; the sprite set has not been changed.";
}

}  // namespace

SpriteSetLoad LoadSpriteSetFile(const std::string& path, const SpriteRecordCheck& check) {
    const FileBytes file = ReadWholeFile(path, kMaxSpriteSetFileBytes);
    if (file.status == FileReadStatus::CannotOpen) return Refused("Failed to open file");
    if (file.status == FileReadStatus::TooLarge) {
        return Refused(DamagedText("it is larger than " +
                                   std::to_string(kMaxSpriteSetFileBytes >> 20) + " MB"));
    }

    SpriteSetReadResult read = ReadSpriteSetFile(file.bytes, check);
    // Tested before the switch: a set refused by the record check comes back with status Damaged
    // and an empty detail, and would otherwise be told as damage with nothing between the
    // brackets. The message is left empty for the caller to supply.
    if (read.recordRefused) {
        SpriteSetLoad refused;
        refused.recordRefused = true;
        return refused;
    }
    switch (read.status) {
        case SpriteSetReadStatus::NotSpriteSetFile:
            return Refused("Not a Tilvane Sprite File!");
        case SpriteSetReadStatus::NewerVersion:
            return Refused(NewerVersionText(read.detail));
        case SpriteSetReadStatus::Damaged:
            return Refused(DamagedText(read.detail));
        case SpriteSetReadStatus::Loaded:
            break;
    }
    return {std::move(read.document), {}};
}

}  // namespace tilvane
