/*
 * Writes the current map to disk: it gathers the contents, refuses tiles that do not fit, and
 * passes the finished bytes to the atomic writer, whose outcome becomes a message or, on success,
 * nothing.
 */
#include "formats/map_save.h"

#include <utility>

#include "formats/map_file.h"

namespace tilvane {

std::optional<Message> SaveMap(const std::string& path, const MapEditBuffer& engine,
                               MapDocument& document, const TempStreamOpener& open) {
    // The path is kept even when the save then fails.
    document.mapFilePath = path;
    const MapFileContents contents = MapFileContentsOf(engine, document);
    // Cut to 14 bits, a tile would load back as another one.
    if (auto fault = MapFileTileFault(contents)) return ErrorMessage(std::move(*fault));
    // The whole file is formatted in memory before the writer is called.
    switch (WriteFileAtomically(path, FormatMapFile(contents), open)) {
        case WriteOutcome::Written:
            return std::nullopt;
        case WriteOutcome::CannotCreate:
            return ErrorMessage("Failed to open file");
        case WriteOutcome::NotPlainFile:
            return ErrorMessage(std::string("Failed to open file\n").append(kNotPlainFileNote));
        case WriteOutcome::WriteFailed:
            break;
    }
    return ErrorMessage(
        "Failed to write file.\nThe map was not saved; any file\nalready there is unchanged.");
}

}  // namespace tilvane
