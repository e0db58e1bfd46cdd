/*
 * Turns the input path into an ExportInput, which holds either something to export or the messages
 * that say why not. The first bytes of the file choose between the sprite set reader and the
 * bitmap reader, whatever the file's extension is. A decoded bitmap is then checked in a fixed
 * order: colour mode, palette bank option, number of sprites, and the limit of a set file.
 * Refusals become a value with failures filled in and neither set nor cut, so callers test the
 * result and need no exception handling.
 */
#include "app/export_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <utility>

#include "codegen/c_output_files.h"
#include "core/colour.h"
#include "core/sprite_shape.h"
#include "formats/indexed_image.h"
#include "formats/sprite_set_load.h"

namespace tilvane {

namespace {

enum class InputKind { CannotOpen, SpriteSetFile, Bitmap, Unknown };

// The kind of file at path by its first bytes. Like the readers, it opens only
// a regular file, and never waits on a pipe.
InputKind KindOfFile(const std::string& path) {
    // The kind is checked with fstat on the open descriptor, not on the path, so the file that is
    // checked is the one that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return InputKind::CannotOpen;
    struct stat info {};
    // The buffer is just as long as the set file's magic, and the bitmap test has to do with the
    // same few bytes.
    char start[kSpriteSetMagic.size()] = {};
    ssize_t got = -1;
    // got stays -1 for anything but a regular file. A directory, which opens without error for
    // reading, thus ends as CannotOpen too.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, start, sizeof start);
    ::close(fd);
    if (got < 0) return InputKind::CannotOpen;

    // The view covers the bytes read, not the whole buffer, so a file shorter than the magic
    // cannot compare equal to it.
    const std::string_view bytes(start, static_cast<size_t>(got));
    if (bytes == kSpriteSetMagic) return InputKind::SpriteSetFile;
    if (IndexedImageKindOf(bytes) != IndexedImageKind::Unknown) return InputKind::Bitmap;
    return InputKind::Unknown;
}

ExportInput Refused(Message failure) {
    ExportInput input;
    input.failures.push_back(std::move(failure));
    return input;
}

ExportInput ReadSetFile(const ExportOptions& options) {
    // Checked before the file is loaded: a set already has its sprite size, colour mode and
    // palette, so these options would have nothing to act on.
    if (options.HasBitmapOptions()) {
        return Refused(ErrorMessage(
            "--size, --multiple, --colours, --into-palette and --no-palette are for a bitmap; "
            "the input is a sprite set file"));
    }
    SpriteSetLoad load = LoadSpriteSetFile(options.input);
    if (!load.document) return Refused(std::move(load.failure));
    ExportInput input;
    input.set = std::move(load.document->set);
    input.cSource = std::move(load.document->cSource);
    input.droppedNames = std::move(load.document->droppedNames);
    // As the editor's Generate C: the folder of the set file, never the one
    // stored in it, which may name a folder of another machine.
    input.cSource.directory = DirectoryOfPath(options.input);
    return input;
}

ExportInput ReadBitmap(const ExportOptions& options) {
    IndexedImage image = ReadIndexedImage(options.input);
    if (!image.bitmap) return Refused(std::move(image.failure));
    return ExportInputOfBitmap(std::move(*image.bitmap),
                               std::filesystem::path(options.input).stem().string(), options);
}

}  // namespace

Message ModeMismatchMessage() {
    return {"Can't currently import a bitmap of 256 colours\nto 16 colour sprites and visa versa\n",
            "Lazy Coder Error", MessageIcon::Error};
}

ExportInput ExportInputOfBitmap(DecodedBitmap bitmap, const std::string& baseName,
                                const ExportOptions& options) {
    // --colours decides when it is given, otherwise the bitmap's own palette size. With --colours
    // 16 a 256-colour bitmap is taken as 16-colour here, and the next line decides whether its
    // pixels allow that.
    const bool sixteen = options.colours ? *options.colours == 16 : bitmap.PaletteCount() == 16;
    if (!ColourCountFitsMode(bitmap, sixteen)) return Refused(ModeMismatchMessage());
    if (!sixteen && options.intoPalette)
        return Refused(
            ErrorMessage("--into-palette is for 16-colour sprites; the set has 256 colours"));

    ImportSettings settings;
    settings.importMultiple = options.multiple;
    // Without --size the first shape of the table is used.
    settings.spriteSizeIndex = options.shapeIndex.value_or(0);
    const SpriteShape& shape = ShapeAt(settings.spriteSizeIndex);
    settings.importSpriteWidth = shape.width;
    settings.importSpriteHeight = shape.height;
    settings.importPalette = !options.noPalette;
    settings.intoPalette = options.intoPalette.value_or(0);

    // Counted from the grid alone, before pixels are copied, so both refusals below cost no sprite
    // memory. It also has to come before the bitmap is moved into the cut.
    const long long count = ImportGridFor(bitmap, settings).Count();
    if (count <= 0) {
        return Refused(ErrorMessage("The bitmap is smaller than one " + std::string(shape.label) +
                                    " sprite and gives none; a sprite set needs at least one"));
    }
    // The set file could not hold them: refused before they are cut.
    if (options.saveSetPath && count > kMaxSpriteSetCount) return Refused(TooManySpritesMessage());
    ExportInput input;
    // An empty directory stands for the current folder; the file and the array both take the
    // bitmap's base name.
    input.cSource = {"", baseName, baseName};
    // Sprites of their own, 4 KB each, only for a set file to be written.
    if (options.saveSetPath) {
        input.set = ImportedSpriteSet(bitmap, settings, sixteen);
    } else {
        // The bitmap is moved, not copied, so nothing after this line may read it.
        input.cut = BitmapCut{std::move(bitmap), settings, sixteen};
    }
    return input;
}

SpriteSet ImportedSpriteSet(const IndexedBitmap& bitmap, const ImportSettings& settings,
                            bool sixteenColourMode) {
    SpriteSet set;
    // The initial palette comes first because the copy may replace just one bank of it, at
    // intoPalette; the other entries keep their initial colours.
    set.palette = MakeInitialPalette();
    set.is16Colour = sixteenColourMode ? 1 : 0;
    if (settings.importPalette)
        CopyBitmapPalette(bitmap, sixteenColourMode, settings.intoPalette, set.palette);
    set.AppendAll(CutSprites(bitmap, settings, sixteenColourMode));
    return set;
}

ExportInput ReadExportInput(const ExportOptions& options) {
    switch (KindOfFile(options.input)) {
        case InputKind::CannotOpen:
            return Refused(ErrorMessage("Failed to open file"));
        case InputKind::SpriteSetFile:
            return ReadSetFile(options);
        case InputKind::Bitmap:
            return ReadBitmap(options);
        case InputKind::Unknown:
            break;
    }
    ExportInput input;
    // Neither reader knows the file, so both refusals are given, the set file's first.
    input.failures = {ErrorMessage("Not a Tilvane Sprite File!"),
                      ErrorMessage("Not a Windows/OS2 Bitmap")};
    return input;
}

}  // namespace tilvane
