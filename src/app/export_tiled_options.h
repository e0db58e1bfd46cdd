#pragma once

#include <optional>
#include <string>

#include "app/export_options.h"

namespace tilvane {

// What the tiled and to-tiled forms need once every option is read: the
// files to write, and -d and -a only with the -f that writes C.
std::optional<std::string> CheckTiledOptions(const ExportOptions& options, bool saveSetGiven,
                                             bool fileGiven, const char* givenWithoutFile);

// The two forms' part of --help.
std::string TiledUsage();

}  // namespace tilvane
