/*
 * Turns the finished contents of a run into files on disk, or into messages when that cannot be
 * done. Callers build a list of outputs with NamedOutput and AddSetAndMapC, check it with
 * SameFileFault and hand it to WriteOutputs, which adds the reporting and exit status to
 * WriteOutputsTogether. Nothing is opened before that last call, so an earlier refusal needs no
 * clean-up. Writing then takes three passes over the same list: open, fill, commit.
 */
#include "app/export_outputs.h"

#include <memory>
#include <utility>

#include "app/export_command.h"
#include "codegen/c_text_buffer.h"
#include "codegen/sprite_set_c.h"
#include "core/atomic_file.h"

namespace tilvane {

ExportOutput NamedOutput(std::string path, std::string bytes, const std::string& what,
                         std::string note) {
    // Both messages copy the path, so they are built before it is moved into the output.
    ExportOutput output;
    output.cannotCreate = path + ": " + what;
    output.cannotWrite = path + ": Failed to write file; any file already there is unchanged";
    output.path = std::move(path);
    output.bytes = std::move(bytes);
    output.note = std::move(note);
    return output;
}

std::optional<Message> SameFileFault(const std::vector<ExportRead>& reads,
                                     const std::vector<ExportOutput>& outputs) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        for (const ExportRead& read : reads) {
            if (SavesToOneFile(outputs[i].path, read.path))
                return ErrorMessage(outputs[i].path + " is " + read.called +
                                    "; it would be overwritten");
        }
        // Only earlier outputs are looked at, so a pair is compared once and the earlier file is
        // named first: three outputs give the pairs 0-1, 0-2 and 1-2.
        for (size_t j = 0; j < i; ++j) {
            if (SavesToOneFile(outputs[j].path, outputs[i].path)) {
                return ErrorMessage(outputs[j].path + " and " + outputs[i].path +
                                    " are the same file; give each output a file of its own");
            }
        }
    }
    return std::nullopt;
}

std::vector<Message> WriteOutputsTogether(const std::vector<ExportOutput>& outputs, bool quiet,
                                          std::ostream& out) {
    std::vector<Message> failures;
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (const ExportOutput& output : outputs) {
        auto& file = files.emplace_back(std::make_unique<AtomicFile>());
        // A failed open does not end the loop, so one run reports all the files that cannot be
        // created. The failed ones keep their place in files, which keeps files[i] the partner of
        // outputs[i].
        if (file->Open(output.path)) continue;
        std::string text = output.cannotCreate;
        if (file->OpenFailure() == WriteOutcome::NotPlainFile)
            text.append("\n").append(kNotPlainFileNote);
        failures.push_back(ErrorMessage(std::move(text)));
    }
    if (!failures.empty()) return failures;

    std::vector<AtomicFile*> committed;
    for (size_t i = 0; i < outputs.size(); ++i) {
        AtomicFile& file = *files[i];
        if (outputs[i].writer) {
            CTextBuffer text([&file](std::string_view part) { file.Write(part); });
            outputs[i].writer(text);
            // The buffer can still hold the end of the text, which has to reach the file before
            // the commit below.
            text.Flush();
        } else {
            file.Write(outputs[i].bytes);
        }
        committed.push_back(&file);
    }
    const std::vector<WriteOutcome> outcomes = CommitTogether(committed);
    for (size_t i = 0; i < outputs.size(); ++i) {
        // The outcomes are matched to the outputs by index; this works because committed was
        // filled in the order of outputs, with none skipped.
        if (outcomes[i] != WriteOutcome::Written) {
            failures.push_back(ErrorMessage(outputs[i].cannotWrite));
            continue;
        }
        if (!quiet) out << "wrote " << outputs[i].path << outputs[i].note << '\n';
    }
    out.flush();
    return failures;
}

int WriteOutputs(const std::vector<ExportOutput>& outputs, bool quiet, std::ostream& out,
                 std::ostream& err) {
    const std::vector<Message> failures = WriteOutputsTogether(outputs, quiet, out);
    Report(failures, err);
    return failures.empty() ? kExportSucceeded : kExportFailed;
}

std::optional<Message> AddSetAndMapC(std::vector<ExportOutput>& outputs, const CSpriteSource& set,
                                     const CSourceSettings& setC, const CSourceSettings& mapC,
                                     const MapCLayout& layout,
                                     const std::vector<uint16_t>& mapValues,
                                     const CDataOptions& data) {
    // Both arrays are made before the list is touched, so a refusal of either one leaves outputs
    // as the caller passed it.
    CDataArray tiles = MakeCDataArray(SpriteSetDataValues(set), data);
    if (tiles.refusal) return tiles.refusal;
    CDataArray map = MakeCDataArray(mapValues, data);
    if (map.refusal) return map.refusal;
    const bool compressed = data.compression != Compression::None;
    outputs.push_back(NamedOutput(CHeaderPath(setC),
                                  FormatSpriteSetHeader(set, setC, &tiles.data).text,
                                  "Failed to create header file"));
    outputs.push_back(NamedOutput(CSourcePath(setC), FormatSpriteSetSource(set, setC, &tiles.data),
                                  "Failed to create source file"));
    // The header takes the number of map values before compression along with the array made from
    // them, so the two sizes can differ.
    outputs.push_back(NamedOutput(CHeaderPath(mapC),
                                  FormatMapHeader(mapC, layout, mapValues.size(), &map.data),
                                  "Failed to create header file"));
    outputs.push_back(NamedOutput(
        CSourcePath(mapC),
        compressed ? FormatCompressedMapSource(mapC, map.data) : FormatMapSource(mapC, mapValues),
        "Failed to create source file"));
    if (data.binary) {
        // Pointers pair each array with its own settings without copying the data; the set's file
        // comes before the map's.
        for (const auto& [c, array] : {std::pair{&setC, &tiles}, std::pair{&mapC, &map}})
            outputs.push_back(NamedOutput(
                CBinaryPath(*c), std::string(array->data.bytes.begin(), array->data.bytes.end()),
                "Failed to create binary file"));
    }
    return std::nullopt;
}

}  // namespace tilvane
