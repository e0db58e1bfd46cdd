#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tilvane {

// What the command line of tilvane-export asks for. Options left out are empty
// and take the defaults of the input.
struct ExportOptions {
    std::string input;
    std::optional<std::string> directory;
    std::optional<std::string> fileName;
    std::optional<std::string> arrayName;
    std::optional<std::string> saveSetPath;
    bool quiet = false;

    // Bitmap input only.
    std::optional<int> shapeIndex;  // a row of the shape table
    bool multiple = false;
    std::optional<int> colours;      // 16 or 256
    std::optional<int> intoPalette;  // 0-15
    bool noPalette = false;

    // True when some option that only a bitmap input takes was given.
    bool HasBitmapOptions() const {
        return shapeIndex || multiple || colours || intoPalette || noPalette;
    }
};

enum class ExportAction { Export, Help, Version, UsageError };

struct ParsedCommandLine {
    ExportAction action = ExportAction::UsageError;
    ExportOptions options;  // when Export
    std::string error;      // when UsageError: what was wrong, one line
};

// Parses the arguments after the program name. Long options take their value
// as the next argument or after '='; short ones as the next argument or
// joined to the letter. "--" ends the options.
ParsedCommandLine ParseExportCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string ExportUsage();

}  // namespace tilvane
