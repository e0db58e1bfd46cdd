#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "codegen/c_data_array.h"
#include "codegen/c_output_files.h"
#include "codegen/c_sprite_source.h"
#include "codegen/map_c.h"
#include "core/c_source_settings.h"
#include "core/message.h"

namespace tilvane {

// One file of a run, its bytes made (or its writer ready) before any file is
// touched.
struct ExportOutput {
    std::string path;
    std::string bytes;
    // Streams a large text into the file in place of bytes; run only when
    // every file of the run could be created.
    CTextWriter writer;
    // When the file cannot be created; a device or a pipe adds a line saying so.
    std::string cannotCreate;
    // When it was made but not put in place.
    std::string cannotWrite;
    std::string note;  // after "wrote PATH"
};

// The message texts of the forms that name the file: "PATH: what".
ExportOutput NamedOutput(std::string path, std::string bytes,
                         const std::string& what = "Failed to open file", std::string note = {});

// A file the run reads, and how a refusal speaks of it: "OUT is <called>;
// it would be overwritten".
struct ExportRead {
    std::string path;
    std::string called;
};

// An output at a file the run reads would replace it; two outputs at one
// file would leave whichever came last. Links of either kind are followed
// (SavesToOneFile).
std::optional<Message> SameFileFault(const std::vector<ExportRead>& reads,
                                     const std::vector<ExportOutput>& outputs);

// Creates every file, fills them and puts them in place together or not at
// all (CommitTogether); "wrote PATH" and its note for each on out unless quiet.
// A file that cannot be created stops the run before any is filled. The
// messages of the files not written; empty when all were.
std::vector<Message> WriteOutputsTogether(const std::vector<ExportOutput>& outputs, bool quiet,
                                          std::ostream& out);
// The same with the messages on err: the run's exit status.
int WriteOutputs(const std::vector<ExportOutput>& outputs, bool quiet, std::ostream& out,
                 std::ostream& err);

// The C of a set of tiles and of its map, as the screen and Tiled forms write
// them: the set's header and source, the map's, then with --binary the two
// data arrays. Refused when the data is too large to compress as asked.
std::optional<Message> AddSetAndMapC(std::vector<ExportOutput>& outputs, const CSpriteSource& set,
                                     const CSourceSettings& setC, const CSourceSettings& mapC,
                                     const MapCLayout& layout,
                                     const std::vector<uint16_t>& mapValues,
                                     const CDataOptions& data);

}  // namespace tilvane
