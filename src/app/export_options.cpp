#include "app/export_options.h"

#include <array>
#include <string_view>

#include "core/sprite_shape.h"

namespace tilvane {

namespace {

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
};

struct OptionName {
    Option option;
    char shortName;  // 0 when there is none
    std::string_view longName;
    bool takesValue;
};

constexpr std::array<OptionName, 12> kOptions{{
    {Option::Directory, 'd', "directory", true},
    {Option::File, 'f', "file", true},
    {Option::Array, 'a', "array", true},
    {Option::SaveSet, 0, "save-set", true},
    {Option::Quiet, 'q', "quiet", false},
    {Option::Help, 'h', "help", false},
    {Option::Version, 0, "version", false},
    {Option::Size, 0, "size", true},
    {Option::Multiple, 0, "multiple", false},
    {Option::Colours, 0, "colours", true},
    {Option::IntoPalette, 0, "into-palette", true},
    {Option::NoPalette, 0, "no-palette", false},
}};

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
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> ShapeIndexOf(std::string_view label) {
    for (int i = 0; i < kShapeCount; ++i)
        if (ShapeAt(i).label == label) return i;
    return std::nullopt;
}

ParsedCommandLine UsageError(std::string error) {
    ParsedCommandLine parsed;
    parsed.action = ExportAction::UsageError;
    parsed.error = std::move(error);
    return parsed;
}

// Takes one option's value into the options; an error text when it is not valid.
std::optional<std::string> Apply(const OptionName& o, const std::string& value,
                                 ExportOptions& options) {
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
            if (value.empty()) return "--save-set needs a file name";
            options.saveSetPath = value;
            break;
        case Option::Size:
            options.shapeIndex = ShapeIndexOf(value);
            if (!options.shapeIndex) return "--size: '" + value + "' is not a sprite size";
            break;
        case Option::Colours:
            options.colours = SmallNumber(value);
            if (options.colours != 16 && options.colours != 256)
                return "--colours: '" + value + "' is not 16 or 256";
            break;
        case Option::IntoPalette:
            options.intoPalette = SmallNumber(value);
            if (!options.intoPalette || *options.intoPalette > 15)
                return "--into-palette: '" + value + "' is not a palette bank from 0 to 15";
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
        case Option::Help:
        case Option::Version:
            break;
    }
    return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseExportCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    ExportOptions& options = parsed.options;
    std::vector<std::string> inputs;
    bool optionsEnded = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            const std::string name =
                arg.substr(2, equals == std::string::npos ? equals : equals - 2);
            if (equals != std::string::npos) attached = arg.substr(equals + 1);
            o = FindLong(name);
            shown = "--" + name;
        } else {
            o = FindShort(arg[1]);
            if (arg.size() > 2) attached = arg.substr(2);
            shown = arg.substr(0, 2);
        }
        if (o == nullptr) return UsageError("unknown option " + shown);
        if (!o->takesValue && attached) {
            if (arg[1] == '-') return UsageError(shown + " takes no value");
            return UsageError("unknown option " + arg);
        }
        if (o->option == Option::Help) {
            parsed.action = ExportAction::Help;
            return parsed;
        }
        if (o->option == Option::Version) {
            parsed.action = ExportAction::Version;
            return parsed;
        }

        std::string value;
        if (o->takesValue) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return UsageError(shown + " needs a value");
            }
        }
        if (auto error = Apply(*o, value, options)) return UsageError(*error);
    }

    if (inputs.empty()) return UsageError("no INPUT given");
    if (inputs.size() > 1) return UsageError("more than one INPUT given: " + inputs[1]);
    options.input = inputs.front();
    parsed.action = ExportAction::Export;
    return parsed;
}

std::string ExportUsage() {
    return "Usage: tilvane-export [options] INPUT\n"
           "Writes the C header and source of a sprite set, as the editor's Generate C does.\n"
           "INPUT is a sprite set file (.tlx) or a 16- or 256-colour BMP or indexed PNG.\n"
           "\n"
           "  -d, --directory DIR   folder of both files (default: the folder of a set\n"
           "                        file, as in the editor; the current one for a bitmap)\n"
           "  -f, --file NAME       file name without extension, at most 16 characters\n"
           "                        (default: stored in the set file; the bitmap's name)\n"
           "  -a, --array NAME      array name, at most 16 characters (same defaults)\n"
           "      --save-set FILE   also write the set as a sprite set file\n"
           "  -q, --quiet           print nothing but errors and warnings\n"
           "  -h, --help            print this help\n"
           "      --version         print the version\n"
           "\n"
           "Bitmap input:\n"
           "      --size WxH        sprite size: 8x8 16x16 32x32 64x64 16x8 32x8 32x16\n"
           "                        64x32 8x16 8x32 16x32 32x64 (default 8x8)\n"
           "      --multiple        cut every whole sprite (default: the top-left one only)\n"
           "      --colours 16|256  colour mode of the set (default: the bitmap's own)\n"
           "      --into-palette N  palette bank 0-15 of 16-colour sprites (default 0)\n"
           "      --no-palette      keep the initial palette instead of the bitmap's colours\n"
           "\n"
           "Exit status: 0 on success, 1 when a file cannot be read or written, 2 on a\n"
           "usage error.\n";
}

}  // namespace tilvane
