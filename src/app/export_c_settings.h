#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/export_options.h"
#include "core/c_names.h"
#include "core/c_source_settings.h"
#include "core/message.h"

namespace tilvane {

// The C output settings of a run, or the refusals of its names.
struct ResolvedCSettings {
    CSourceSettings settings;
    std::vector<Message> failures;
};

// The folder with a '/' at its end when not empty, so that a file name can be
// appended as it stands, as after the editor's folder chooser.
std::string WithFolderSeparator(std::string directory);

// The settings given on the command line over those of the input, the
// directory ending with '/' when not empty. An empty name, one of more than 16
// characters, a file name holding a path and an array name that is not a C
// identifier are refused; so is a name the set file stored and its reader
// dropped (dropped), unless the command line gives one in its place; document
// names the kind of file that stored it.
ResolvedCSettings ResolveCSettings(const CSourceSettings& fromInput,
                                   const std::vector<DroppedCName>& dropped,
                                   const ExportOptions& options,
                                   std::string_view document = "set file");

// The C names of a set and its map (the screen and Tiled forms): the set's
// from -f and -a (the array name defaulting to the file name) in the folder
// of -d or of the set file; the map's the same with "_map" added, in the
// folder of -d or of the map file. Needs -f.
struct SetAndMapCNames {
    CSourceSettings set;
    CSourceSettings map;
    std::vector<Message> failures;
};
SetAndMapCNames ResolveSetAndMapCNames(const ExportOptions& options);

}  // namespace tilvane
