/*
 * Runs the export tool from its arguments to its exit code. The parsed command line either ends at
 * once with help, version or a usage error, or goes to the function for its form. The sprite form
 * reads the input, settles the C names, packs the data if asked, and lists the files to make. Each
 * of these steps reports and returns before a file is written, and the list is then written in one
 * call. The file writers refer to local objects, so that call has to happen while those are alive.
 */
#include "app/export_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_input.h"
#include "app/export_map.h"
#include "app/export_outputs.h"
#include "app/export_screen.h"
#include "app/export_tiled.h"
#include "codegen/c_data_array.h"
#include "codegen/c_sprite_source.h"
#include "codegen/sprite_set_c.h"
#include "formats/sprite_set_file.h"

namespace tilvane {

namespace {

constexpr const char* kProgram = "tilvane-export: ";

// Warnings and notices tell of something done; only errors fail the run.
bool IsFailure(const Message& m) {
    return m.icon == MessageIcon::Error;
}

}  // namespace

// An error follows the program name directly, while other messages are marked "warning: ".
void Report(const std::vector<Message>& messages, std::ostream& err) {
    for (const Message& m : messages)
        err << kProgram << (IsFailure(m) ? "" : "warning: ") << MessageLine(m.text) << '\n';
}

bool AnyFailure(const std::vector<Message>& messages) {
    for (const Message& m : messages)
        if (IsFailure(m)) return true;
    return false;
}

// Keeps one message to one line of output. Line ends at the tail are removed first, so they do not
// turn into trailing spaces: "a\nb\n" becomes "a b".
std::string MessageLine(const std::string& text) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err,
              ExitCleanup cleanup) {
    // Held through a pointer so that ownership can be given up at the end; an object on the stack
    // would be destroyed in any case.
    auto input = std::make_unique<ExportInput>(ReadExportInput(options));
    // The process ends right after: what it holds goes with it, unfreed.
    struct Release {
        // Declared after the input, so its destructor runs first, on early returns too. Releasing
        // the pointer leaves the input's own destructor nothing to free, while objects declared
        // later are already gone by then.
        std::unique_ptr<ExportInput>& input;
        ExitCleanup cleanup;
        ~Release() {
            if (cleanup == ExitCleanup::LeaveToExit) (void)input.release();
        }
    } release{input, cleanup};

    if (!input->Read()) {
        Report(input->failures, err);
        return kExportFailed;
    }
    const ResolvedCSettings resolved =
        ResolveCSettings(input->cSource, input->droppedNames, options);
    if (!resolved.failures.empty()) {
        Report(resolved.failures, err);
        return kExportFailed;
    }
    const CSourceSettings& settings = resolved.settings;

    std::unique_ptr<CSpriteSource> sprites;
    // Both sources serve the same formatting code. Without a set, the cells are taken straight
    // from the bitmap, and the cut is read unchecked, so an input that counts as read must hold
    // one of the two.
    if (input->set) {
        sprites = std::make_unique<SpriteSetCSource>(*input->set);
    } else {
        const BitmapCut& cut = *input->cut;
        sprites =
            std::make_unique<BitmapCellsCSource>(cut.bitmap, cut.settings, cut.sixteenColours);
    }
    CDataArray array;
    // Plain data needs no array: the pointer below is then null and the array stays empty.
    if (!options.data.Plain()) {
        array = MakeCDataArray(SpriteSetDataValues(*sprites), options.data);
        if (array.refusal) {
            Report({*array.refusal}, err);
            return kExportFailed;
        }
    }
    // Points into the local array, which must therefore stay unchanged until the source file has
    // been written.
    const CompressedData* data = options.data.Plain() ? nullptr : &array.data;

    // The C and, when asked, the set file are one group: all are checked and
    // created before any is written, and put in place together. The source
    // and the set file stream into their files.
    const SpriteSetHeaderText header = FormatSpriteSetHeader(*sprites, settings, data);
    std::vector<ExportOutput> outputs;
    // The returned reference lasts only until the next call, since growing the vector can move its
    // elements. Each caller therefore sets the bytes or the writer in the same statement.
    const auto add = [&outputs](std::string path, std::string cannotCreate,
                                std::string cannotWrite) -> ExportOutput& {
        ExportOutput& output = outputs.emplace_back();
        output.path = std::move(path);
        output.cannotCreate = std::move(cannotCreate);
        output.cannotWrite = std::move(cannotWrite);
        return output;
    };
    add(CHeaderPath(settings), "Failed to create header file", "Failed to write header file")
        .bytes = header.text;
    add(CSourcePath(settings), "Failed to create source file", "Failed to write source file")
        .writer = [&](CTextBuffer& out) { AppendSpriteSetSource(out, *sprites, settings, data); };
    if (options.data.binary) {
        const std::string path = CBinaryPath(settings);
        add(path, "Failed to create " + path, "Failed to write " + path)
            .bytes.assign(array.data.bytes.begin(), array.data.bytes.end());
    }
    // A set is made whenever one is to be saved.
    if (options.saveSetPath && input->set) {
        // A file the loader would refuse is no save at all.
        if (input->set->Count() > kMaxSpriteSetCount) {
            // The C files are only listed at this point, so returning leaves none of them behind.
            Report({TooManySpritesMessage()}, err);
            return kExportFailed;
        }
        add(*options.saveSetPath, "Failed to open file",
            "Failed to write file.\nThe sprite set was not saved; any file\nalready there is "
            "unchanged.")
            .writer = [&](CTextBuffer& out) {
            out.Append(FormatSpriteSetFile(*input->set, settings));
        };
    }
    // Comes after the last addition, because an output added later would escape the comparison.
    if (auto fault = SameFileFault({{options.input, "the input file itself"}}, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }

    std::vector<Message> messages = WriteOutputsTogether(outputs, options.quiet, out);
    // The notice about changed names is added only if writing had nothing to report.
    if (messages.empty() && header.namesChanged) messages.push_back(SpriteNamesChangedNotice());
    Report(messages, err);
    return AnyFailure(messages) ? kExportFailed : kExportSucceeded;
}

// Help and version go to the normal output and succeed. A usage error prints the same usage text
// to the error stream and has its own exit code. The cleanup choice matters only to the sprite
// form, as the others are not passed it.
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     ExitCleanup cleanup) {
    const ParsedCommandLine parsed = ParseExportCommandLine(args);
    switch (parsed.action) {
        case ExportAction::Help:
            out << ExportUsage();
            return kExportSucceeded;
        case ExportAction::Version:
            out << "tilvane-export " << kSpriteSetProgramVersion << '\n';
            return kExportSucceeded;
        case ExportAction::UsageError:
            err << kProgram << parsed.error << '\n' << ExportUsage();
            return kExportUsageError;
        case ExportAction::Export:
            break;
    }
    switch (parsed.options.form) {
        case ExportForm::Map:
            return RunMapExport(parsed.options, out, err);
        case ExportForm::Screen:
            return RunScreenExport(parsed.options, out, err);
        case ExportForm::Tiled:
            return RunTiledImport(parsed.options, out, err);
        case ExportForm::ToTiled:
            return RunToTiled(parsed.options, out, err);
        case ExportForm::Sprites:
            break;
    }
    return RunExport(parsed.options, out, err, cleanup);
}

}  // namespace tilvane
