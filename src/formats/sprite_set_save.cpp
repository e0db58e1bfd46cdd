/*
 * Saves a set through an atomic file in two steps, so that a refusal known beforehand comes before
 * any byte is formatted. An empty optional means success throughout.
 */
#include "formats/sprite_set_save.h"

#include <utility>

#include "formats/sprite_set_file.h"

namespace tilvane {

std::optional<Message> SpriteSetSave::Open(const std::string& path, const SpriteSet& set,
                                           const TempStreamOpener& open) {
    // A file the loader would refuse is no save at all.
    if (set.Count() > kMaxSpriteSetCount) return TooManySpritesMessage();
    if (!file.Open(path, open)) {
        if (file.OpenFailure() == WriteOutcome::NotPlainFile)
            return ErrorMessage(std::string("Failed to open file\n").append(kNotPlainFileNote));
        return ErrorMessage("Failed to open file");
    }
    return std::nullopt;
}

std::optional<Message> SpriteSetSave::Commit(const SpriteSet& set, const CSourceSettings& cSource) {
    // Formatted here and not in Open, which looks only at the set's count: what is stored is the
    // set as it stands at Commit.
    if (file.Commit(FormatSpriteSetFile(set, cSource)) == WriteOutcome::Written)
        return std::nullopt;
    return ErrorMessage(
        "Failed to write file.\nThe sprite set was not saved; any file\nalready there is "
        "unchanged.");
}

std::optional<Message> SaveSpriteSetFile(const std::string& path, const SpriteSet& set,
                                         const CSourceSettings& cSource,
                                         const TempStreamOpener& open) {
    SpriteSetSave save;
    // Commit needs a file that Open has opened, so a refusal ends the save here.
    if (auto refusal = save.Open(path, set, open)) return refusal;
    return save.Commit(set, cSource);
}

}  // namespace tilvane
