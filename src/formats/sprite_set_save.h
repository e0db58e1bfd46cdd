#pragma once

#include <optional>
#include <string>

#include "core/atomic_file.h"
#include "core/c_source_settings.h"
#include "core/message.h"
#include "core/sprite_set.h"

namespace tilvane {

// Saving a sprite set file in two steps, so a caller learns that the file
// cannot be made before it changes anything: Open, then Commit. A save opened
// and never committed leaves whatever was at the path as it was.
class SpriteSetSave {
  public:
    // Refuses a set too large to load back, and a path whose file cannot be
    // created ("Failed to open file", with a second line when the path names
    // a device or a pipe).
    std::optional<Message> Open(const std::string& path, const SpriteSet& set,
                                const TempStreamOpener& open = {});
    // Writes the whole file and puts it in place; on failure the previous file stays.
    std::optional<Message> Commit(const SpriteSet& set, const CSourceSettings& cSource);

  private:
    AtomicFile file;
};

// Open and Commit in one go.
std::optional<Message> SaveSpriteSetFile(const std::string& path, const SpriteSet& set,
                                         const CSourceSettings& cSource,
                                         const TempStreamOpener& open = {});

}  // namespace tilvane
