#pragma once

#include <ostream>

#include "app/export_options.h"

namespace tilvane {

// tilvane-export tiled: the Tiled map options.input (with its external tile
// sets and tile set images) as a sprite set of its tiles and a map file,
// options.saveSetPath and options.saveMapPath, and with -f the C of both as
// the screen form writes it. A refusal writes nothing; otherwise every file
// is written whole before any replaces its target. 0 when all were written.
int RunTiledImport(const ExportOptions& options, std::ostream& out, std::ostream& err);

// tilvane-export to-tiled: the map file options.input, loaded as the map
// editor loads it with the set options.tilesPath, as the Tiled map
// options.outputPath (.tmx or .tmj) and its tile set image beside it. Both
// are written together or neither. 0 when both were written.
int RunToTiled(const ExportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tilvane
