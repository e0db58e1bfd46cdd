#include "formats/sprite_set_file.h"

#include <cstdint>

namespace tilvane {

namespace {

constexpr int kHighestBank = kBankCount - 1;

void AppendSprite(std::string& out, const SpriteRecord& sprite) {
    AppendInt32(out, sprite.width);
    AppendInt32(out, sprite.height);
    out.push_back(sprite.sixteenColours ? 1 : 0);
    AppendInt32(out, sprite.bank);
    out.append(sprite.name.substr(0, sprite.name.find('\0')));
    out.push_back('\0');
    for (int y = 0; y < sprite.height; ++y) {
        const auto* row =
            reinterpret_cast<const char*>(sprite.pixels + static_cast<size_t>(y) * sprite.stride);
        out.append(row, static_cast<size_t>(sprite.width));
    }
}

SpriteRecord RecordOf(const Sprite& sprite) {
    return {sprite.GetWidth(), sprite.GetHeight(),    sprite.Is16Colour(), sprite.GetBank(),
            sprite.GetName(),  sprite.Block().data(), Sprite::kBlockSide};
}

SpriteSetBody Damaged(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

std::string SpriteLabel(int index) {
    return "sprite " + std::to_string(index + 1);
}

// Reads one record into a new sprite (only checks it when sprite is null),
// or gives the reason it cannot.
std::optional<std::string> ReadSprite(ByteReader& reader, int index, bool setIs16Colour,
                                      Sprite* sprite) {
    const std::string ends = "it ends inside " + SpriteLabel(index);
    const auto width = reader.ReadInt32();
    const auto height = reader.ReadInt32();
    if (!width || !height) return ends;
    if (*width < 1 || *width > Sprite::kBlockSide || *height < 1 || *height > Sprite::kBlockSide)
        return SpriteLabel(index) + " is " + std::to_string(*width) + " x " +
               std::to_string(*height) + " pixels";
    const auto mode = reader.ReadByte();
    if (!mode) return ends;
    if (*mode > 1) return SpriteLabel(index) + " has colour mode " + std::to_string(*mode);
    const auto bank = reader.ReadInt32();
    if (!bank) return ends;
    if (*bank < 0 || *bank > kHighestBank)
        return SpriteLabel(index) + " has palette bank " + std::to_string(*bank);
    // The C output packs and numbers every sprite by the set's mode, and a
    // 256-colour sprite has no bank: either mismatch would give wrong C.
    if ((*mode == 1) != setIs16Colour) {
        return SpriteLabel(index) + " is in " + (*mode == 1 ? "16" : "256") + "-colour mode in a " +
               (setIs16Colour ? "16" : "256") + "-colour set";
    }
    if (!setIs16Colour && *bank != 0)
        return SpriteLabel(index) + " has palette bank " + std::to_string(*bank) +
               " in a 256-colour set";
    const auto name = reader.ReadUntilZero();
    if (!name) return "the name of " + SpriteLabel(index) + " has no end";
    const auto image = reader.ReadBytes(static_cast<size_t>(*width) * static_cast<size_t>(*height));
    if (!image) return ends;
    if (sprite == nullptr) return std::nullopt;

    // The block is still all zero, so the mode changes no pixel.
    sprite->SetColourMode(*mode == 1);
    sprite->SetBank(*bank);
    sprite->SetSize(*width, *height);
    sprite->SetName(std::string(*name));
    // A 16-colour set can only show the low four bits of a pixel; keeping them
    // alone makes preview, edit buffer and C output agree with the GBA.
    const int pixelMask = setIs16Colour ? 0x0F : 0xFF;
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x)
            sprite->SetPixel(
                x, y,
                static_cast<uint8_t>((*image)[static_cast<size_t>(y * *width + x)]) & pixelMask);
    return std::nullopt;
}

}  // namespace

std::string FormatSpriteSetFile(const SpriteSet& set, const CSourceSettings& cSource) {
    return FormatSpriteSetFile(
        set.palette, set.is16Colour, set.Count(), [&set](int i) { return RecordOf(set.At(i)); },
        cSource);
}

std::string FormatSpriteSetFile(const Palette& palette, int is16Colour, int count,
                                const std::function<SpriteRecord(int)>& sprite,
                                const CSourceSettings& cSource) {
    std::string out;
    AppendLine(out, kSpriteSetMagic);
    AppendLine(out, kSpriteSetFormatVersion);
    AppendLine(out, kSpriteSetProgramVersion);
    for (const PaletteEntry& entry : palette) {
        AppendInt32(out, entry.red);
        AppendInt32(out, entry.green);
        AppendInt32(out, entry.blue);
    }
    AppendInt32(out, count);
    AppendInt32(out, is16Colour);
    for (int i = 0; i < count; ++i) AppendSprite(out, sprite(i));
    AppendCSourceLines(out, cSource);
    return out;
}

void WriteSpriteSetFile(std::ostream& out, const SpriteSet& set, const CSourceSettings& cSource) {
    const std::string bytes = FormatSpriteSetFile(set, cSource);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

SpriteSetHeader ReadSpriteSetHeader(ByteReader& reader) {
    SpriteSetHeader header;
    DocumentHeader lines = ReadDocumentHeader(reader, kSpriteSetMagic);
    if (!lines.isDocument) return header;
    if (lines.cutShort) {
        header.verdict = HeaderVerdict::CutShort;
        return header;
    }
    header.programVersion = std::move(lines.programVersion);
    header.verdict = lines.formatVersion == kSpriteSetFormatVersion ? HeaderVerdict::Accepted
                                                                    : HeaderVerdict::NewerVersion;
    return header;
}

namespace {

// The body into document, or the reason it is damaged. With build off the
// sprites are only checked, and each record's size is given to check.
std::optional<std::string> ReadBody(ByteReader& reader, SpriteSetDocument& document, bool build,
                                    const SpriteRecordCheck& check, bool& recordRefused) {
    const std::string ends = "it ends early";
    for (PaletteEntry& entry : document.set.palette) {
        const auto red = reader.ReadInt32();
        const auto green = reader.ReadInt32();
        const auto blue = reader.ReadInt32();
        if (!red || !green || !blue) return ends;
        // What the screen shows of a stray component, and all the GBA can hold.
        entry = {*red & 31, *green & 31, *blue & 31};
    }

    const auto count = reader.ReadInt32();
    const auto mode = reader.ReadInt32();
    if (!count || !mode) return ends;
    if (*count < 1) return "its sprite count is " + std::to_string(*count);
    if (*count > kMaxSpriteSetCount)
        return "its sprite count is " + std::to_string(*count) + ", more than " +
               std::to_string(kMaxSpriteSetCount);
    if (*mode != 0 && *mode != 1) return "its colour mode is " + std::to_string(*mode);
    document.set.is16Colour = *mode;

    for (int i = 0; i < *count; ++i) {
        if (!build) {
            ByteReader record = reader;
            if (auto reason = ReadSprite(reader, i, *mode == 1, nullptr)) return reason;
            // Width and height lead the record, which was read whole.
            const int32_t width = *record.ReadInt32();
            const int32_t height = *record.ReadInt32();
            if (check && !check(width, height)) recordRefused = true;
            continue;
        }
        Sprite sprite;
        if (auto reason = ReadSprite(reader, i, *mode == 1, &sprite)) return reason;
        document.set.Append(sprite);
    }

    // Every sprite record holds a zero byte: one in the C output lines means
    // the count left records unread.
    if (auto reason = ReadCSourceLines(reader, document.cSource, ends)) return reason;
    if (reader.Remaining() != 0) return "bytes follow its last line";
    document.droppedNames = DropUnworkableCNames(document.cSource);
    return std::nullopt;
}

}  // namespace

SpriteSetBody ReadSpriteSetBody(ByteReader& reader, const SpriteRecordCheck& check) {
    // The whole body is checked before a sprite is made: a sprite takes over
    // 4 KB however small its record, so a damaged file of a few hundred KB
    // would otherwise build hundreds of MB before it is refused.
    ByteReader checking = reader;
    SpriteSetDocument checked;
    bool recordRefused = false;
    if (auto reason = ReadBody(checking, checked, false, check, recordRefused))
        return Damaged(*reason);
    if (recordRefused) {
        SpriteSetBody refused;
        refused.recordRefused = true;
        return refused;
    }
    SpriteSetDocument document;
    if (auto reason = ReadBody(reader, document, true, {}, recordRefused)) return Damaged(*reason);
    return {std::move(document), {}};
}

SpriteSetReadResult ReadSpriteSetFile(std::string_view bytes, const SpriteRecordCheck& check) {
    SpriteSetReadResult result;
    if (bytes.size() > kMaxSpriteSetFileBytes) {
        result.detail = "it is larger than " + std::to_string(kMaxSpriteSetFileBytes >> 20) + " MB";
        return result;
    }
    ByteReader reader(bytes);
    SpriteSetHeader header = ReadSpriteSetHeader(reader);
    if (header.verdict == HeaderVerdict::NotSpriteSetFile) {
        result.status = SpriteSetReadStatus::NotSpriteSetFile;
        return result;
    }
    if (header.verdict == HeaderVerdict::CutShort) {
        result.detail = "it ends inside its version lines";
        return result;
    }
    if (header.verdict == HeaderVerdict::NewerVersion) {
        result.status = SpriteSetReadStatus::NewerVersion;
        result.detail = std::move(header.programVersion);
        return result;
    }
    SpriteSetBody body = ReadSpriteSetBody(reader, check);
    if (!body.document) {
        result.detail = std::move(body.damage);
        result.recordRefused = body.recordRefused;
        return result;
    }
    result.status = SpriteSetReadStatus::Loaded;
    result.document = std::move(*body.document);
    return result;
}

}  // namespace tilvane
