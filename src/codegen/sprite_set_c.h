#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "codegen/c_data_array.h"
#include "codegen/c_output_files.h"
#include "codegen/c_sprite_source.h"
#include "codegen/sprite_data_c.h"
#include "codegen/sprite_identifier.h"
#include "core/atomic_file.h"
#include "core/c_source_settings.h"
#include "core/message.h"
#include "core/sprite_set.h"

namespace tilvane {

// How writing a sprite set's C output went.
struct SpriteSetCResult {
    CFileOutcomes files;
    // Some sprite name was changed to make its identifier; set only when the
    // header was written.
    bool namesChanged = false;
    // The data cannot be compressed as asked; no file was touched.
    std::optional<Message> refusal;
    // The data as ARRAY_data.bin, when it was asked for.
    std::optional<WriteOutcome> binary;
    std::string binaryPath;

    bool HeaderWritten() const { return files.header == WriteOutcome::Written; }
    bool SourceWritten() const { return files.source == WriteOutcome::Written; }
};

// The header text, and whether some sprite name had to change on the way.
struct SpriteSetHeaderText {
    std::string text;
    bool namesChanged = false;
};

// The 256 values of the palette array, as the source writes them.
std::array<uint16_t, kPaletteSize> SpriteSetPaletteValues(const CSpriteSource& sprites);
std::array<uint16_t, kPaletteSize> SpriteSetPaletteValues(const Palette& colours);

// The numbers of one info record, in the order the source writes them: the
// palette bank, the first 32-byte object tile, the size and the two shape codes.
struct CSpriteInfo {
    int64_t pal, tile, width, height, shape1, shape2;
};
// The record of a sprite whose data starts at object tile tile.
CSpriteInfo SpriteInfoOf(const CSprite& sprite, int64_t tile);
// One record per sprite, as the info array holds them.
std::vector<CSpriteInfo> SpriteSetInfoRecords(const CSpriteSource& sprites);

// The header: include guard, palette and data declarations, a #define per
// usable sprite name, the GFXInfoType structure and the info declaration.
// With compressed data, the data is declared as that stream (the DATA_LEN
// define stays the count of 16-bit values it holds).
SpriteSetHeaderText FormatSpriteSetHeader(const CSpriteSource& sprites,
                                          const CSourceSettings& settings,
                                          const CompressedData* data = nullptr);
SpriteSetHeaderText FormatSpriteSetHeader(const SpriteSet& spriteSet,
                                          const CSourceSettings& settings,
                                          const CompressedData* data = nullptr);
// The source: the structure again, the 256 palette colours, every sprite's
// tile data (or the compressed stream of all of it) and one info record per
// sprite. Appending spills out's text after each sprite.
void AppendSpriteSetSource(CTextBuffer& out, const CSpriteSource& sprites,
                           const CSourceSettings& settings, const CompressedData* data = nullptr);
std::string FormatSpriteSetSource(const CSpriteSource& sprites, const CSourceSettings& settings,
                                  const CompressedData* data = nullptr);
std::string FormatSpriteSetSource(const SpriteSet& spriteSet, const CSourceSettings& settings,
                                  const CompressedData* data = nullptr);

// Every sprite's values in the order of the data array.
std::vector<uint16_t> SpriteSetDataValues(const CSpriteSource& sprites);

// Writes directory + fileName + ".h" and ".c", streaming the source into its
// file, and replaces the old files only once both are wholly written. open is
// for tests.
SpriteSetCResult WriteSpriteSetC(const CSpriteSource& sprites, const CSourceSettings& settings,
                                 const TempStreamOpener& open = {});
SpriteSetCResult WriteSpriteSetC(const SpriteSet& spriteSet, const CSourceSettings& settings,
                                 const TempStreamOpener& open = {});
// The same with the data compressed and written as a binary as asked.
SpriteSetCResult WriteSpriteSetC(const CSpriteSource& sprites, const CSourceSettings& settings,
                                 const CDataOptions& options, const TempStreamOpener& open = {});

// What to tell the user, in order: the refusal, or a header failure, a
// source failure, a binary failure, then the notice that names were changed (titled "Notice", with
// the warning icon).
std::vector<Message> SpriteSetCMessages(const SpriteSetCResult& result);
// That notice alone.
Message SpriteNamesChangedNotice();

}  // namespace tilvane
