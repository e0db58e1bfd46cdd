#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/c_names.h"
#include "core/c_source_settings.h"
#include "core/sprite_set.h"
#include "formats/byte_reader.h"
#include "formats/document_lines.h"

namespace tilvane {

inline constexpr std::string_view kSpriteSetMagic = "%$TLX_FILE$%";
inline constexpr std::string_view kSpriteSetFormatVersion = "0001";
inline constexpr std::string_view kSpriteSetProgramVersion = "0.2";
// Far beyond any real set; it only keeps a damaged or hostile file from
// exhausting memory. The sprite count's limit is kMaxSpriteSetCount.
inline constexpr size_t kMaxSpriteSetFileBytes = size_t{512} * 1024 * 1024;

// The whole file: header, palette, count, mode, every sprite's record and the
// three C output lines. Only what the reader reads back is written: a name up
// to its first zero byte, a C output text up to its first zero byte or line
// feed and at most 2046 bytes of it.
std::string FormatSpriteSetFile(const SpriteSet& set, const CSourceSettings& cSource);
// The same bytes into an open binary stream; the stream's state tells of errors.
void WriteSpriteSetFile(std::ostream& out, const SpriteSet& set, const CSourceSettings& cSource);

// One sprite as its record stores it: row y's width indexes begin at
// pixels + y x stride.
struct SpriteRecord {
    int width = 8;
    int height = 8;
    bool sixteenColours = true;
    int bank = 0;
    std::string_view name;
    const uint8_t* pixels = nullptr;
    size_t stride = 0;
};
// The same file for sprites held elsewhere than in a set (count of them, sprite(i)
// each), so that small tiles need no 64 x 64 block each.
std::string FormatSpriteSetFile(const Palette& palette, int is16Colour, int count,
                                const std::function<SpriteRecord(int)>& sprite,
                                const CSourceSettings& cSource);

// CutShort: the file ends inside its version lines, so no version can be told.
enum class HeaderVerdict { Accepted, NotSpriteSetFile, NewerVersion, CutShort };

struct SpriteSetHeader {
    HeaderVerdict verdict = HeaderVerdict::NotSpriteSetFile;
    std::string programVersion;  // line 3, which the version refusal quotes
};

// Reads lines 1 to 3. Accepted leaves the reader at the palette.
SpriteSetHeader ReadSpriteSetHeader(ByteReader& reader);

// What a sprite set file holds.
struct SpriteSetDocument {
    SpriteSet set;
    CSourceSettings cSource;
    // Stored names that cannot work (a path in the file name, an array name
    // that is not an identifier): left out of cSource, kept here for telling.
    std::vector<DroppedCName> droppedNames;
};

// A body read whole, or why it was refused.
struct SpriteSetBody {
    std::optional<SpriteSetDocument> document;
    std::string damage;  // a short reason when document is empty
    // The file is whole but a record failed the reader's record check.
    bool recordRefused = false;
};

// Asked of every sprite record's width and height before any sprite is
// made; one false refuses the set (recordRefused) once the whole file has
// been found whole, so a caller that takes only some sizes never builds a
// set it refuses.
using SpriteRecordCheck = std::function<bool(int width, int height)>;

// Reads everything after an accepted header into a new document. Refuses a
// count, size, bank or mode out of range, a sprite whose mode is not the set's,
// a bank other than 0 in a 256-colour set, a name without its end, a file that
// ends early, a C output line holding a zero byte (records the count left
// unread) and bytes after the last line. Palette components keep their low
// five bits and 16-colour pixels their low four, as the GBA reads them; C
// names that cannot work are dropped. Every record is checked before a
// sprite is made.
SpriteSetBody ReadSpriteSetBody(ByteReader& reader, const SpriteRecordCheck& check = {});

enum class SpriteSetReadStatus { Loaded, NotSpriteSetFile, NewerVersion, Damaged };

struct SpriteSetReadResult {
    SpriteSetReadStatus status = SpriteSetReadStatus::Damaged;
    SpriteSetDocument document;  // only when Loaded
    std::string detail;          // line 3 when NewerVersion, the reason when Damaged
    bool recordRefused = false;  // Damaged with no detail: the record check refused the set
};

// Header and body of a whole file's bytes.
SpriteSetReadResult ReadSpriteSetFile(std::string_view bytes, const SpriteRecordCheck& check = {});

}  // namespace tilvane
