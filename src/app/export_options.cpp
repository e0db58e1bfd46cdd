/*
 * Parses the command line in one pass over the arguments, then checks what depends on several
 * options together. A leading form word fixes the form, and the kOptions table says for each
 * option its names, whether it takes a value and which forms accept it. Apply validates one value
 * at a time and stores it in ExportOptions. Rules that need the whole line, such as map sizes or
 * options that must go together, wait until the loop has ended, so options may come in any order.
 * The first error ends the parse, and ExportUsage holds the help text that has to agree with the
 * table.
 */
#include "app/export_options.h"

#include <array>
#include <string_view>

#include "app/export_data_options.h"
#include "app/export_tiled_options.h"
#include "core/map/map_size_table.h"
#include "core/sprite_shape.h"

namespace tilvane {

namespace {

// One enumerator for each row of kOptions. A new option needs a row there, a case in Apply and a
// line in ExportUsage.
enum class Option {
    Directory,
    File,
    Array,
    SaveSet,
    Quiet,
    Help,
    Version,
    Size,
    Multiple,
    Colours,
    IntoPalette,
    NoPalette,
    Tiles,
    MapSize,
    Reduce,
    SaveMap,
    Layer,
    RotateScale,
    Output,
    Transparent,
    Banks,
    Compress,
    Binary,
};

// The forms an option belongs to, as bits.
constexpr unsigned kSprites = 1u << static_cast<int>(ExportForm::Sprites);
// Each form has a bit of its own, at the position of its enumerator, so a set of forms is an OR of
// these and membership is a single AND with FormBit.
constexpr unsigned kMap = 1u << static_cast<int>(ExportForm::Map);
constexpr unsigned kScreen = 1u << static_cast<int>(ExportForm::Screen);
constexpr unsigned kTiled = 1u << static_cast<int>(ExportForm::Tiled);
constexpr unsigned kToTiled = 1u << static_cast<int>(ExportForm::ToTiled);
constexpr unsigned kEveryForm = kSprites | kMap | kScreen | kTiled | kToTiled;
// The forms that write C.
constexpr unsigned kCForms = kSprites | kMap | kScreen | kTiled;

// One row of the option table. The parser reads it to find an option, to decide whether the next
// argument is its value, and to refuse it in a form that does not take it.
struct OptionName {
    Option option;
    char shortName;  // 0 when there is none
    std::string_view longName;
    bool takesValue;
    unsigned forms;
};

// The array size has to equal the number of rows. With a larger size the spare rows would be
// zeroed and have an empty long name, which an argument such as --=x would then match.
constexpr std::array<OptionName, 23> kOptions{{
    {Option::Directory, 'd', "directory", true, kCForms},
    {Option::File, 'f', "file", true, kCForms},
    {Option::Array, 'a', "array", true, kCForms},
    {Option::SaveSet, 0, "save-set", true, kSprites | kScreen | kTiled},
    {Option::Quiet, 'q', "quiet", false, kEveryForm},
    {Option::Help, 'h', "help", false, kEveryForm},
    {Option::Version, 0, "version", false, kEveryForm},
    {Option::Size, 0, "size", true, kSprites},
    {Option::Multiple, 0, "multiple", false, kSprites},
    {Option::Colours, 0, "colours", true, kSprites | kScreen | kTiled},
    {Option::IntoPalette, 0, "into-palette", true, kSprites | kScreen | kTiled},
    {Option::NoPalette, 0, "no-palette", false, kSprites},
    {Option::Tiles, 0, "tiles", true, kMap | kToTiled},
    {Option::MapSize, 0, "map-size", true, kScreen},
    {Option::Reduce, 0, "reduce", true, kScreen},
    {Option::SaveMap, 0, "save-map", true, kScreen | kTiled},
    {Option::Layer, 0, "layer", true, kTiled},
    {Option::RotateScale, 0, "rotate-scale", false, kScreen | kTiled},
    {Option::Output, 'o', "output", true, kToTiled},
    {Option::Transparent, 0, "transparent", true, kScreen},
    {Option::Banks, 0, "banks", true, kScreen},
    {Option::Compress, 0, kCompressOptionName, true, kCForms},
    {Option::Binary, 0, kBinaryOptionName, false, kCForms},
}};

// Has to shift just as the constants above do, since its result is tested against the masks built
// from them.
unsigned FormBit(ExportForm form) {
    return 1u << static_cast<int>(form);
}

const char* FormName(ExportForm form) {
    switch (form) {
        case ExportForm::Map:
            return "tilvane-export map";
        case ExportForm::Screen:
            return "tilvane-export screen";
        case ExportForm::Tiled:
            return "tilvane-export tiled";
        case ExportForm::ToTiled:
            return "tilvane-export to-tiled";
        case ExportForm::Sprites:
            break;
    }
    return "tilvane-export INPUT";
}

// Where an option that the form does not take belongs.
std::string NotOfForm(const std::string& shown, const OptionName& o, ExportForm form) {
    if (form == ExportForm::Sprites) {
        // The first form that takes the option is named, in the order map, screen, tiled.
        // --save-map, which both screen and tiled take, is thus reported as an option of screen,
        // and -o falls through to to-tiled.
        const ExportForm owner = o.forms & kMap      ? ExportForm::Map
                                 : o.forms & kScreen ? ExportForm::Screen
                                 : o.forms & kTiled  ? ExportForm::Tiled
                                                     : ExportForm::ToTiled;
        return shown + " is an option of " + FormName(owner);
    }
    // Outside the sprites form the message names just the form in use, since the user has already
    // chosen one by its word.
    return shown + " is not an option of " + FormName(form);
}

// The whole name has to match: --dir does not stand for --directory. The pointer returned is into
// the constant table, so it stays valid.
const OptionName* FindLong(std::string_view name) {
    for (const OptionName& o : kOptions)
        if (o.longName == name) return &o;
    return nullptr;
}

const OptionName* FindShort(char name) {
    for (const OptionName& o : kOptions)
        if (o.shortName != 0 && o.shortName == name) return &o;
    return nullptr;
}

// A plain decimal number of at most four digits, no sign.
std::optional<int> SmallNumber(std::string_view text) {
    // Four digits keep the value at 9999 or less, so the sum below cannot overflow an int. Leading
    // zeros pass within that length: 0016 gives 16.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The label has to match exactly, so 8X8 with a capital letter is refused. The index found is the
// one that ShapeAt takes later.
std::optional<int> ShapeIndexOf(std::string_view label) {
    for (int i = 0; i < kShapeCount; ++i)
        if (ShapeAt(i).label == label) return i;
    return std::nullopt;
}

// The two kinds of map have separate lists of sizes. 1024x1024 is found only with rotateScale and
// 512x256 only without it, so the kind has to be known before this is called.
std::optional<int> MapSizeIndexOf(bool rotateScale, std::string_view label) {
    for (int i = 0; i < MapSizeTable::kSizeCount; ++i)
        if (MapSizeTable::Label(rotateScale, i) == label) return i;
    return std::nullopt;
}

// RRGGBB in hexadecimal digits.
std::optional<BitmapColour> ColourOf(std::string_view text) {
    // Exactly six digits, so a leading # or a three-digit short form is refused.
    if (text.size() != 6) return std::nullopt;
    int value[3] = {};
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Two digits go to each component, as i / 2 runs 0, 0, 1, 1, 2, 2. FF8000 gives 15 * 16 +
        // 15 = 255, then 8 * 16 + 0 = 128, then 0.
        value[i / 2] = value[i / 2] * 16 + digit;
    }
    return BitmapColour{value[0], value[1], value[2]};
}

std::optional<TileReduce> ReduceOf(std::string_view name) {
    if (name == "none") return TileReduce::None;
    if (name == "tiles") return TileReduce::Tiles;
    if (name == "flips") return TileReduce::Flips;
    return std::nullopt;
}

// Starts from a fresh result, so options taken before the error are dropped and the caller gets
// the error alone.
ParsedCommandLine UsageError(std::string error) {
    ParsedCommandLine parsed;
    parsed.action = ExportAction::UsageError;
    parsed.error = std::move(error);
    return parsed;
}

// Takes one option's value into the options; an error text when it is not valid.
std::optional<std::string> Apply(const OptionName& o, const std::string& value,
                                 ExportOptions& options) {
    // An option given twice is applied twice, and the later value replaces the earlier one. There
    // is no default case, so a compiler that warns about unhandled enumerators can point out an
    // option added without one.
    switch (o.option) {
        case Option::Directory:
            options.directory = value;
            break;
        case Option::File:
            options.fileName = value;
            break;
        case Option::Array:
            options.arrayName = value;
            break;
        case Option::SaveSet:
            // An empty path is refused because an empty string would be hard to tell from an
            // option that was not given. The other file options below do the same.
            if (value.empty()) return "--save-set needs a file name";
            options.saveSetPath = value;
            break;
        case Option::Size:
            // The optional is assigned before it is tested. A failed lookup leaves it empty, which
            // does no harm because the error ends the parse.
            options.shapeIndex = ShapeIndexOf(value);
            if (!options.shapeIndex) return "--size: '" + value + "' is not a sprite size";
            break;
        case Option::Colours:
            options.colours = SmallNumber(value);
            // An empty optional differs from both numbers, so text that is no number is refused by
            // the same test as 32 or 255.
            if (options.colours != 16 && options.colours != 256)
                return "--colours: '" + value + "' is not 16 or 256";
            break;
        case Option::IntoPalette:
            options.intoPalette = SmallNumber(value);
            // SmallNumber takes no sign, so the value cannot be negative and the upper bound is
            // enough.
            if (!options.intoPalette || *options.intoPalette > 15)
                return "--into-palette: '" + value + "' is not a palette bank from 0 to 15";
            break;
        case Option::Tiles:
            if (value.empty()) return "--tiles needs a file name";
            options.tilesPath = value;
            break;
        case Option::MapSize:
            // Read once every option is known: the map's kind names its sizes.
            break;
        case Option::RotateScale:
            options.rotateScale = true;
            break;
        case Option::Transparent:
            options.transparent = ColourOf(value);
            if (!options.transparent)
                return "--transparent: '" + value + "' is not a colour RRGGBB in hexadecimal";
            break;
        case Option::Banks:
            options.banks = SmallNumber(value);
            // Here 0 is a number that SmallNumber gives but no usable count, so the lower bound is
            // tested as well.
            if (!options.banks || *options.banks < 1 || *options.banks > 16)
                return "--banks: '" + value + "' is not a number of palette banks from 1 to 16";
            break;
        case Option::Reduce: {
            const auto reduce = ReduceOf(value);
            // Read into a local first because options.reduce is no optional and has no empty state
            // to hold a failed lookup.
            if (!reduce) return "--reduce: '" + value + "' is not none, tiles or flips";
            options.reduce = *reduce;
            break;
        }
        case Option::SaveMap:
            if (value.empty()) return "--save-map needs a file name";
            options.saveMapPath = value;
            break;
        case Option::Layer:
            if (value.empty()) return "--layer needs the name of a tile layer";
            options.layerName = value;
            break;
        case Option::Output:
            if (value.empty()) return "-o needs a file name";
            options.outputPath = value;
            break;
        case Option::Compress:
            return ApplyCompressValue(value, options.data);
        case Option::Binary:
            options.data.binary = true;
            break;
        case Option::Quiet:
            options.quiet = true;
            break;
        case Option::Multiple:
            options.multiple = true;
            break;
        case Option::NoPalette:
            options.noPalette = true;
            break;
        // The parser returns on these two before it calls Apply; they are listed so that the
        // switch covers the whole enum.
        case Option::Help:
        case Option::Version:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Goes through form word, argument loop, count of inputs and rules of the form, in that order.
// Each step relies on the earlier ones, and whatever fails first is the one error reported.
ParsedCommandLine ParseExportCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    ExportOptions& options = parsed.options;
    std::vector<std::string> inputs;
    bool optionsEnded = false;

    size_t first = 0;
    // The form word counts only as the very first argument. In "-q map" the word is an input of
    // the sprites form, and a file that is really called map can be given as ./map or after --.
    if (!args.empty() && args.front() == "map") options.form = ExportForm::Map;
    if (!args.empty() && args.front() == "screen") options.form = ExportForm::Screen;
    if (!args.empty() && args.front() == "tiled") options.form = ExportForm::Tiled;
    if (!args.empty() && args.front() == "to-tiled") options.form = ExportForm::ToTiled;
    if (options.form != ExportForm::Sprites) first = 1;
    // Fixed before the loop, because each option is checked against the form as it is met.
    const ExportForm form = options.form;
    bool fileGiven = false;
    bool saveSetGiven = false;
    bool mapSizeGiven = false;
    std::string mapSize;
    // The option that the message names when C settings were given without -f. It stays null when
    // there was none.
    const char* givenWithoutFile = nullptr;

    for (size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone - and an empty argument are shorter than two characters and count as inputs, as
        // does everything after --.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        const OptionName* o = nullptr;
        std::optional<std::string> attached;
        std::string shown;
        if (arg[1] == '-') {
            const size_t equals = arg.find('=');
            // For --size=16x8, equals is 6, so the name is the 4 characters from position 2,
            // "size", and the value is "16x8". Without an equals sign npos goes in as the length
            // and takes the rest.
            const std::string name =
                arg.substr(2, equals == std::string::npos ? equals : equals - 2);
            // --file= attaches an empty value, which is not the same as none: the next argument is
            // then not taken as the value.
            if (equals != std::string::npos) attached = arg.substr(equals + 1);
            o = FindLong(name);
            shown = "--" + name;
        } else {
            o = FindShort(arg[1]);
            // Whatever follows the letter is the value: -dout gives "out", while -d=out gives
            // "=out" with the equals sign in it.
            if (arg.size() > 2) attached = arg.substr(2);
            shown = arg.substr(0, 2);
        }
        if (o == nullptr) return UsageError("unknown option " + shown);
        if (!o->takesValue && attached) {
            if (arg[1] == '-') return UsageError(shown + " takes no value");
            // Short options cannot be joined: -qh is not read as -q -h but refused, and the whole
            // argument is shown, since its first letter alone is a known option.
            return UsageError("unknown option " + arg);
        }
        // Help and version end the parse at once, so later arguments are not looked at and a
        // missing input is no error. An error in an earlier argument has already been returned by
        // then.
        if (o->option == Option::Help) {
            parsed.action = ExportAction::Help;
            return parsed;
        }
        if (o->option == Option::Version) {
            parsed.action = ExportAction::Version;
            return parsed;
        }
        // Comes before the value is read, so an option of another form is reported as such even
        // when its value is missing or wrong.
        if ((o->forms & FormBit(form)) == 0) return UsageError(NotOfForm(shown, *o, form));
        fileGiven = fileGiven || o->option == Option::File;
        saveSetGiven = saveSetGiven || o->option == Option::SaveSet;
        mapSizeGiven = mapSizeGiven || o->option == Option::MapSize;
        // -d takes the place of whatever was noted before, while the three below fill it only when
        // it is empty. "-a x -d y" therefore notes -d, and "--compress rle -a x" keeps --compress.
        if (o->option == Option::Directory) givenWithoutFile = "-d";
        if (o->option == Option::Array && givenWithoutFile == nullptr) givenWithoutFile = "-a";
        if (o->option == Option::Compress && givenWithoutFile == nullptr)
            givenWithoutFile = "--compress";
        if (o->option == Option::Binary && givenWithoutFile == nullptr)
            givenWithoutFile = "--binary";

        std::string value;
        if (o->takesValue) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "-f -q" names the file -q.
                // Stepping i here keeps the loop from reading the value again as an argument.
                value = args[++i];
            } else {
                return UsageError(shown + " needs a value");
            }
        }
        // Only kept for now; the text is looked up after the loop, when it is known whether
        // --rotate-scale was given.
        if (o->option == Option::MapSize) mapSize = value;
        if (auto error = Apply(*o, value, options)) return UsageError(*error);
    }

    // The word for the input in the two messages below, as the usage lines of the form write it.
    const char* input = form == ExportForm::Map || form == ExportForm::ToTiled ? "MAP.tlm"
                        : form == ExportForm::Screen                           ? "IMAGE"
                        : form == ExportForm::Tiled                            ? "MAP.tmx"
                                                                               : "INPUT";
    if (inputs.empty()) return UsageError(std::string("no ") + input + " given");
    // Shows the second input, the first one too many, which is often a stray word or a value whose
    // option is missing.
    if (inputs.size() > 1)
        return UsageError(std::string("more than one ") + input + " given: " + inputs[1]);
    options.input = inputs.front();
    // Apply refuses an empty --tiles, so an empty path here can only mean that the option was not
    // given.
    if (form == ExportForm::Map && options.tilesPath.empty())
        return UsageError("tilvane-export map needs --tiles SET.tlx, the set of the map's tiles");
    if (form == ExportForm::Screen) {
        if (!mapSizeGiven) return UsageError("tilvane-export screen needs --map-size");
        // With both options known, --map-size 1024x1024 --rotate-scale works in either order. The
        // message lists the sizes of the kind of map that was asked for.
        const auto index = MapSizeIndexOf(options.rotateScale, mapSize);
        if (!index) {
            return UsageError("--map-size: '" + mapSize + "' is not " +
                              (options.rotateScale
                                   ? "128x128, 256x256, 512x512 or 1024x1024 (--rotate-scale)"
                                   : "256x256, 512x256, 256x512 or 512x512"));
        }
        options.mapSizeIndex = *index;
        if (options.rotateScale && options.reduce == TileReduce::Flips)
            return UsageError("--reduce flips: a rotate/scale map entry has no flips");
        // Without --colours the optional is empty and does not equal 16, so the default passes and
        // only an explicit 16 is refused.
        if (options.rotateScale && options.colours == 16)
            return UsageError("--colours 16: a rotate/scale map shows 256-colour tiles only");
        // The form exists to save both files, so one of them alone is refused as well.
        if (!saveSetGiven || options.saveMapPath.empty())
            return UsageError(
                "tilvane-export screen needs --save-set SET.tlx and --save-map MAP.tlm");
        // Without -f no C is written, and nothing would take the folder or the array name.
        if (!fileGiven && givenWithoutFile != nullptr) {
            // Refused rather than ignored, so that a user who gave a folder or an array name
            // learns why no C file would appear.
            return UsageError(std::string(givenWithoutFile) +
                              " goes with -f, which writes the C files");
        }
    }
    if (form == ExportForm::Tiled || form == ExportForm::ToTiled) {
        // The two Tiled forms have their rules elsewhere; what the loop noted is passed along
        // because options alone does not tell whether -f was given.
        if (auto error = CheckTiledOptions(options, saveSetGiven, fileGiven, givenWithoutFile))
            return UsageError(*error);
    }
    // Reached only when every check above has passed, so an Export action comes with an input and
    // with the options its form requires.
    parsed.action = ExportAction::Export;
    return parsed;
}

// One text for all forms, joined from literals and two parts kept beside the options they
// describe. DataOptionsUsage gives a string_view, which has no + with a literal, so it is made a
// std::string first. The limits written here repeat those that Apply checks, such as banks 1-16
// and palette bank 0-15, and have to change together with them.
std::string ExportUsage() {
    return "Usage: tilvane-export [options] INPUT\n"
           "  or:  tilvane-export map MAP.tlm --tiles SET.tlx [-d DIR] [-f FILE] [-a ARRAY]\n"
           "  or:  tilvane-export screen IMAGE --map-size WxH --save-set SET --save-map MAP\n"
           "  or:  tilvane-export tiled MAP.tmx --save-set SET.tlx --save-map MAP.tlm\n"
           "  or:  tilvane-export to-tiled MAP.tlm --tiles SET.tlx -o MAP.tmx\n"
           "Writes C header and source files for the GBA as the editor's Generate C does.\n"
           "INPUT is a sprite set file (.tlx) or a 16- or 256-colour BMP or indexed PNG.\n"
           "The map form writes the C of a map file (.tlm) as the map editor does when it\n"
           "is opened with the set; the screen form cuts a picture (indexed, or a true-colour\n"
           "PNG or 24-bit BMP) into unique 8x8 tiles and a text or rotate/scale map and\n"
           "saves both as files the editor opens. The tiled form reads a Tiled map (.tmx or\n"
           ".tmj) into a set and a map; to-tiled writes one.\n"
           "\n"
           "  -d, --directory DIR   folder of both files (default: the folder of a set or\n"
           "                        map file as in the editor, the current one for a bitmap)\n"
           "  -f, --file NAME       file name without extension, at most 16 characters\n"
           "                        (default: stored in the set or map file; for a bitmap\n"
           "                        its name)\n"
           "  -a, --array NAME      array name, at most 16 characters (same defaults)\n"
           "      --save-set FILE   also write the set as a sprite set file\n"
           "  -q, --quiet           print nothing but errors and warnings\n"
           "  -h, --help            print this help\n"
           "      --version         print the version\n"
           "\n"
           "Data arrays, every form:\n" +
           std::string(DataOptionsUsage()) +
           "\n"
           "Bitmap input:\n"
           "      --size WxH        sprite size: 8x8 16x16 32x32 64x64 16x8 32x8 32x16\n"
           "                        64x32 8x16 8x32 16x32 32x64 (default 8x8)\n"
           "      --multiple        cut every whole sprite (default: the top-left one only)\n"
           "      --colours 16|256  colour mode of the set (default: the bitmap's own)\n"
           "      --into-palette N  palette bank 0-15 of 16-colour sprites (default 0)\n"
           "      --no-palette      keep the initial palette instead of the bitmap's colours\n"
           "\n"
           "Map form:\n"
           "      --tiles SET.tlx   the sprite set whose 8x8 sprites are the map's tiles\n"
           "\n"
           "Screen form:\n"
           "      --map-size WxH    the text map in pixels: 256x256 512x256 256x512 512x512;\n"
           "                        the picture's sides are multiples of 8 that fit in it\n"
           "      --rotate-scale    a rotate/scale map of 256 colours and at most 256 tiles,\n"
           "                        no flips: --map-size 128x128 256x256 512x512 1024x1024\n"
           "      --reduce MODE     none (a tile for every cell), tiles (each distinct tile\n"
           "                        once, the default) or flips (mirrored tiles once too)\n"
           "      --colours 16|256  colour mode of the tiles (default: an indexed picture's\n"
           "                        own, else 16 on a text map); a picture of more colours\n"
           "                        than one bank holds gets a palette bank for each tile,\n"
           "                        as few banks of 15 colours besides colour 0 as it can\n"
           "      --into-palette N  palette bank 0-15 of the colours and of every tile; with\n"
           "                        many banks, the first one\n"
           "      --banks N         at most N palette banks, 1-16 (default: up to bank 15)\n"
           "      --transparent RRGGBB  pixels of this colour are colour 0 (shows the\n"
           "                        backdrop), as are a PNG's pixels of alpha 0\n"
           "      --save-set FILE   the tiles as 8x8 sprites tile0, tile1, ... (tile0 blank)\n"
           "      --save-map FILE   the map\n"
           "  -f, --file NAME       also the C: the set's as NAME.h and NAME.c, the map's as\n"
           "                        NAME_map.h and NAME_map.c (NAME at most 12 characters)\n"
           "  -a, --array NAME      the arrays NAME and NAME_map (default: the file name)\n"
           "  -d, --directory DIR   folder of the C (default: that of each saved file)\n"
           "\n" +
           TiledUsage() +
           "\n"
           "Exit status: 0 on success, 1 when an input cannot be read or used or a file\n"
           "cannot be written (nothing is written when an input is refused), 2 on a usage\n"
           "error.\n";
}

}  // namespace tilvane
