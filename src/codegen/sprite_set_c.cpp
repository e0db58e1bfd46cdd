/*
 * Builds the C header and source of a sprite set: palette, pixel data, one info record a sprite
 * and a constant for each usable name. WriteSpriteSetC formats the header first and lets a
 * callback append the source while the files are written; when the options ask for more, it first
 * gathers the pixel values into one array to be packed. The data, the tile offsets and the name
 * constants all depend on sprites being visited in index order, so the separate passes must keep
 * that order.
 */
#include "codegen/sprite_set_c.h"

#include <cstdint>
#include <iterator>

#include "core/colour.h"
#include "core/sprite_shape.h"

namespace tilvane {

namespace {

// The header wraps this text in a GFXINFOTYPE guard, while the source carries it bare, since the
// generated source includes no header. The field order must match AppendInfoRecord, whose
// initialisers are positional.
constexpr std::string_view kInfoType =
    "typedef struct\n"
    "    {\n"
    "    int pal;\n"
    "    int tile;\n"
    "    int width;\n"
    "    int height;\n"
    "    int shape1;\n"
    "    int shape2;\n"
    "    } GFXInfoType;\n"
    "\n";

// Counts 16-bit values, not bytes: two 8 x 8 sprites in 16-colour mode give 16 + 16 = 32. The sum
// is kept in 64 bits because many sprites are added up.
int64_t DataLength(const CSpriteSource& sprites) {
    int64_t length = 0;
    for (int i = 0; i < sprites.Count(); ++i) length += SpriteValueCount(sprites.At(i));
    return length;
}

// A component above 31 (only from a damaged file) would spill into its
// neighbour's bits or bit 15; the screen shows its low five bits, so does the GBA.
GbaColour OutputColour(const PaletteEntry& entry) {
    return ToGbaColour({entry.red & 31, entry.green & 31, entry.blue & 31});
}

void AppendObjectComment(CTextBuffer& out, int number) {
    out.Append("/* Object ");
    out.AppendDecimal(number);
    out.Append(" */\n");
}

void AppendInfoRecord(CTextBuffer& out, const CSpriteInfo& info) {
    // The order here is the member order of GFXInfoType. A swap would still compile in the
    // generated code and put the numbers in the wrong members.
    const int64_t fields[] = {info.pal,    info.tile,   info.width,
                              info.height, info.shape1, info.shape2};
    out.Append('{');
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) out.Append(',');
        out.AppendDecimal(fields[i]);
    }
    out.Append("},\n");
}

}  // namespace

std::array<uint16_t, kPaletteSize> SpriteSetPaletteValues(const Palette& colours) {
    std::array<uint16_t, kPaletteSize> values{};
    for (int k = 0; k < kPaletteSize; ++k)
        values[static_cast<size_t>(k)] = OutputColour(colours[static_cast<size_t>(k)]);
    return values;
}

std::array<uint16_t, kPaletteSize> SpriteSetPaletteValues(const CSpriteSource& sprites) {
    return SpriteSetPaletteValues(sprites.Colours());
}

CSpriteInfo SpriteInfoOf(const CSprite& sprite, int64_t tile) {
    CSpriteInfo info{sprite.bank, tile, sprite.width, sprite.height, 0, 0};
    // A size that FindShape does not know keeps both shape values at 0; the record is still
    // written, so the later records keep their indexes.
    if (const auto row = FindShape(sprite.width, sprite.height)) {
        info.shape1 = ShapeAt(*row).shape1;
        info.shape2 = ShapeAt(*row).shape2;
    }
    return info;
}

std::vector<CSpriteInfo> SpriteSetInfoRecords(const CSpriteSource& sprites) {
    std::vector<CSpriteInfo> records;
    records.reserve(static_cast<size_t>(sprites.Count()));
    int64_t tile = 0;
    for (int i = 0; i < sprites.Count(); ++i) {
        const CSprite sprite = sprites.At(i);
        records.push_back(SpriteInfoOf(sprite, tile));
        // Offsets count 32-byte units, so the colour mode matters: after a 16 x 16 sprite at
        // offset 0 the next one starts at 4 in 16-colour mode and at 8 in 256-colour mode.
        tile += SpriteTileUnits(sprite);
    }
    return records;
}

SpriteSetHeaderText FormatSpriteSetHeader(const CSpriteSource& sprites,
                                          const CSourceSettings& settings,
                                          const CompressedData* data) {
    const std::string arrayUpper = UpperCased(settings.arrayName);
    const std::string& array = settings.arrayName;
    // This stays the uncompressed count even when data holds a compressed stream, so DATA_LEN
    // tells how many values come out of it.
    const int64_t dataLength = DataLength(sprites);

    CTextBuffer out;
    SpriteSetHeaderText header;
    out.Append(CHeaderOpening(settings.fileName));
    out.Append("#define " + arrayUpper + "_PAL256 ");
    out.AppendDecimal(sprites.Is16Colour() ? 0 : 1);
    out.Append("\n\nextern const unsigned short " + array + "_pal[256];\n");
    out.Append("#define " + arrayUpper + "_DATA_LEN ");
    out.AppendDecimal(dataLength);
    // This must be the same test as in AppendSpriteSetSource, so that the declaration here matches
    // the array defined there.
    if (data != nullptr && data->format != Compression::None) {
        out.Append('\n');
        AppendCompressedDeclaration(out, array, *data);
        out.Append('\n');
    } else {
        out.Append("\nextern const unsigned short " + array + "_data[");
        out.AppendDecimal(dataLength);
        out.Append("];\n\n");
    }

    // Delays the heading until the first usable name, so a set without one gets no empty comment
    // block.
    bool anyName = false;
    for (int i = 0; i < sprites.Count(); ++i) {
        const SpriteIdentifier id = MakeSpriteIdentifier(sprites.At(i).name);
        header.namesChanged = header.namesChanged || id.changed;
        if (id.identifier.empty()) continue;
        if (!anyName) out.Append("/* Sprite names\n*/\n");
        anyName = true;
        out.Append("#define " + id.identifier + " ");
        out.AppendDecimal(i);
        out.Append('\n');
    }
    if (anyName) out.Append('\n');

    // C rejects a second typedef of an unnamed struct under the same name, so this guard lets one
    // program include the headers of several sprite sets.
    out.Append("#ifndef GFXINFOTYPE\n#define GFXINFOTYPE\n\n");
    out.Append("/* Remember to add 512 to tile no when using bitmapped modes\n*/\n");
    out.Append(kInfoType);
    out.Append("#endif\n\n");
    // Must come before the info declaration, which uses this constant as its array size.
    out.Append("#define " + arrayUpper + "_NO ");
    out.AppendDecimal(sprites.Count());
    out.Append("\nextern const GFXInfoType " + array + "_info[" + arrayUpper + "_NO];\n\n");
    out.Append(kCHeaderCppClose);
    out.Append("#endif\n");
    header.text = std::move(out).Text();
    return header;
}

SpriteSetHeaderText FormatSpriteSetHeader(const SpriteSet& spriteSet,
                                          const CSourceSettings& settings,
                                          const CompressedData* data) {
    return FormatSpriteSetHeader(SpriteSetCSource(spriteSet), settings, data);
}

void AppendSpriteSetSource(CTextBuffer& out, const CSpriteSource& sprites,
                           const CSourceSettings& settings, const CompressedData* data) {
    const std::string& array = settings.arrayName;
    out.Append(kInfoType);
    // The 256 is fixed text, here and in the header, while the loop below writes kPaletteSize
    // values, so the two must agree.
    out.Append("const unsigned short " + array + "_pal[256]=\n{\n");
    const auto palette = SpriteSetPaletteValues(sprites);
    for (int k = 0; k < kPaletteSize; ++k) {
        out.AppendHex4(palette[static_cast<size_t>(k)]);
        out.Append(',');
        // Unlike the map data, each palette line holds eight values, the break coming after k = 7,
        // 15 and so on.
        out.Append(k % 8 == 7 ? '\n' : ' ');
    }
    out.Append("};\n\n");

    if (data != nullptr && data->format != Compression::None) {
        // One stream for every sprite: the per-object comments have no place in it.
        AppendCompressedArray(out, array, *data);
        out.Append('\n');
    } else {
        out.Append("const unsigned short " + array + "_data[");
        out.AppendDecimal(DataLength(sprites));
        out.Append("]=\n{\n");
        for (int i = 0; i < sprites.Count(); ++i) {
            // Object comments count from 1 but the name constants from 0, so the sprite with
            // constant 0 is Object 1.
            AppendObjectComment(out, i + 1);
            AppendSpriteData(out, sprites.At(i));
            // The sprite's data already ends its last line, so this leaves an empty line before
            // the next object.
            out.Append('\n');
            out.Spill();
        }
        out.Append("};\n\n");
    }

    out.Append("const GFXInfoType " + array + "_info[");
    out.AppendDecimal(sprites.Count());
    out.Append("]=\n{\n");
    // The same running sum as in SpriteSetInfoRecords; a change to how offsets are counted has to
    // be made in both.
    int64_t tile = 0;
    for (int i = 0; i < sprites.Count(); ++i) {
        const CSprite sprite = sprites.At(i);
        AppendObjectComment(out, i + 1);
        AppendInfoRecord(out, SpriteInfoOf(sprite, tile));
        tile += SpriteTileUnits(sprite);
        out.Spill();
    }
    out.Append("};\n");
}

std::string FormatSpriteSetSource(const SpriteSet& spriteSet, const CSourceSettings& settings,
                                  const CompressedData* data) {
    return FormatSpriteSetSource(SpriteSetCSource(spriteSet), settings, data);
}

std::string FormatSpriteSetSource(const CSpriteSource& sprites, const CSourceSettings& settings,
                                  const CompressedData* data) {
    const int64_t dataLength = DataLength(sprites);
    CTextBuffer out;
    // Data at 7 characters a value and one line break per 8, plus a little
    // for the framing and about 60 characters a sprite for comments and info.
    out.Reserve(static_cast<size_t>(dataLength) * 7 + static_cast<size_t>(dataLength) / 8 +
                static_cast<size_t>(sprites.Count()) * 64 + 2560);
    AppendSpriteSetSource(out, sprites, settings, data);
    return std::move(out).Text();
}

std::vector<uint16_t> SpriteSetDataValues(const CSpriteSource& sprites) {
    std::vector<uint16_t> values;
    // Sprites follow each other with no padding, which is what makes the offsets in the info
    // records hold for the unpacked data too.
    for (int i = 0; i < sprites.Count(); ++i) AppendSpriteValues(values, sprites.At(i));
    return values;
}

SpriteSetCResult WriteSpriteSetC(const CSpriteSource& sprites, const CSourceSettings& settings,
                                 const TempStreamOpener& open) {
    // Formatted before the writing starts because namesChanged is needed afterwards. The source is
    // appended straight to the writer's buffer, which avoids holding its whole text in a separate
    // string.
    const SpriteSetHeaderText header = FormatSpriteSetHeader(sprites, settings);
    SpriteSetCResult result;
    result.files = WriteCFiles(
        settings, [&](CTextBuffer& out) { out.Append(header.text); },
        [&](CTextBuffer& out) { AppendSpriteSetSource(out, sprites, settings); }, open);
    // The changed names appear only in the header, so there is nothing to report when it was not
    // written.
    result.namesChanged = result.HeaderWritten() && header.namesChanged;
    return result;
}

SpriteSetCResult WriteSpriteSetC(const SpriteSet& spriteSet, const CSourceSettings& settings,
                                 const TempStreamOpener& open) {
    // The temporary source lives until the end of this full expression, so it outlasts the
    // callbacks that refer to it.
    return WriteSpriteSetC(SpriteSetCSource(spriteSet), settings, open);
}

SpriteSetCResult WriteSpriteSetC(const CSpriteSource& sprites, const CSourceSettings& settings,
                                 const CDataOptions& options, const TempStreamOpener& open) {
    if (options.Plain()) return WriteSpriteSetC(sprites, settings, open);
    SpriteSetCResult result;
    CDataArray array = MakeCDataArray(SpriteSetDataValues(sprites), options);
    // Returning here, before the writer is called, leaves existing output files as they were.
    if (array.refusal) {
        result.refusal = std::move(array.refusal);
        return result;
    }
    const SpriteSetHeaderText header = FormatSpriteSetHeader(sprites, settings, &array.data);
    // The source callback and the binary pointer both refer to array, so it must not be moved from
    // or changed before this returns.
    const CFilesAndBinary written = WriteCFilesAndBinary(
        settings, [&](CTextBuffer& out) { out.Append(header.text); },
        [&](CTextBuffer& out) { AppendSpriteSetSource(out, sprites, settings, &array.data); },
        options.binary ? &array.data.bytes : nullptr, open);
    result.files = written.files;
    result.binary = written.binary;
    if (result.binary) result.binaryPath = CBinaryPath(settings);
    result.namesChanged = result.HeaderWritten() && header.namesChanged;
    return result;
}

std::vector<Message> SpriteSetCMessages(const SpriteSetCResult& result) {
    if (result.refusal) return {*result.refusal};
    std::vector<Message> messages = CFileFailureMessages(result.files);
    if (result.binary && *result.binary != WriteOutcome::Written)
        messages.push_back(CBinaryFailureMessage(result.binaryPath, *result.binary));
    // Comes after the failures and can join them: a written header with a failed source gives both
    // messages.
    if (result.namesChanged) messages.push_back(SpriteNamesChangedNotice());
    return messages;
}

Message SpriteNamesChangedNotice() {
    return {"Some sprite names were changed\nto make them valid identifiers.", "Notice",
            MessageIcon::Warning};
}

}  // namespace tilvane
