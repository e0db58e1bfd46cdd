#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/export_options.h"
#include "core/bitmap_import.h"
#include "core/c_names.h"
#include "core/c_source_settings.h"
#include "core/message.h"
#include "core/sprite_set.h"

namespace tilvane {

// A bitmap and how the import cuts it.
struct BitmapCut {
    DecodedBitmap bitmap;
    ImportSettings settings;
    bool sixteenColours = true;
};

// What one run exports and the C output settings it comes with, or why there
// is nothing. Exactly one of set and cut is there when failures is empty.
struct ExportInput {
    // A set file's set, or the set a bitmap's import gives when it is to be saved.
    std::optional<SpriteSet> set;
    // A bitmap that no set is made of: the C output reads its cells straight.
    std::optional<BitmapCut> cut;
    CSourceSettings cSource;
    std::vector<DroppedCName> droppedNames;  // stored names the set file's reader left out
    std::vector<Message> failures;

    bool Read() const { return set || cut; }
};

// Reads options.input, a sprite set file or a 16- or 256-colour bitmap (BMP or
// indexed PNG) told apart by their first bytes. A set file brings its own names,
// and the folder it lies in as the editor's Generate C takes it; a bitmap gives
// the set the import would make of it in an empty set, with the current folder
// and the bitmap's base name as settings.
ExportInput ReadExportInput(const ExportOptions& options);

// The one way a decoded bitmap of any file kind comes in: checked against the
// options and cut as the import cuts it. baseName names the C output unless
// the options do.
ExportInput ExportInputOfBitmap(DecodedBitmap bitmap, const std::string& baseName,
                                const ExportOptions& options);

// The set that importing the bitmap gives: the initial palette with the
// bitmap's colours copied in (unless importPalette is off) and the cut sprites
// alone, in reading order.
SpriteSet ImportedSpriteSet(const IndexedBitmap& bitmap, const ImportSettings& settings,
                            bool sixteenColourMode);

}  // namespace tilvane
