#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/export_options.h"
#include "core/bitmap_import.h"
#include "core/message.h"
#include "formats/sprite_set_file.h"

namespace tilvane {

// The set to export and the C output settings it comes with, or why there is none.
struct ExportInput {
    std::optional<SpriteSetDocument> document;
    std::vector<Message> failures;  // when document is empty
};

// Reads options.input, a sprite set file or a 16- or 256-colour bitmap (BMP or
// indexed PNG) told apart by their first bytes. A set file brings its own C output
// settings; a bitmap gives the set the import would make of it in an empty set,
// with the current folder and the bitmap's base name as settings.
ExportInput ReadExportInput(const ExportOptions& options);

// The set that importing the bitmap gives: the initial palette with the
// bitmap's colours copied in (unless importPalette is off) and the cut sprites
// alone, in reading order.
SpriteSet ImportedSpriteSet(const IndexedBitmap& bitmap, const ImportSettings& settings,
                            bool sixteenColourMode);

}  // namespace tilvane
