#pragma once

#include <optional>
#include <string>

#include "core/atomic_file.h"
#include "core/map/map_document.h"
#include "core/message.h"

namespace tilvane {

class MapEditBuffer;

// The Save button after its file dialog: mapFilePath becomes path, then the
// map as the engine shows it is written with the window's settings through a
// temporary file renamed over path. Refuses a map whose tile numbers do not
// fit the file before touching anything; "Failed to open file" when the file
// cannot be created; a failed write keeps the previous file and is reported.
// open is for tests.
std::optional<Message> SaveMap(const std::string& path, const MapEditBuffer& engine,
                               MapDocument& document, const TempStreamOpener& open = {});

}  // namespace tilvane
