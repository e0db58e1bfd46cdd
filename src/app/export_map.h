#pragma once

#include <ostream>

#include "app/export_options.h"

namespace tilvane {

// tilvane-export map: the C that the map editor's Generate C writes for the
// map file options.input when the editor was opened with the sprite set
// options.tilesPath and the file then loaded. The folder, file and array
// names are the dialog's, which the command line's -d, -f and -a replace.
// 0 when both files were written, 1 otherwise; messages on err.
int RunMapExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tilvane
