#include "app/export_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_input.h"
#include "app/export_map.h"
#include "app/export_screen.h"
#include "app/export_tiled.h"
#include "codegen/c_sprite_source.h"
#include "codegen/sprite_set_c.h"
#include "core/atomic_file.h"
#include "formats/sprite_set_file.h"
#include "formats/sprite_set_save.h"

namespace tilvane {

namespace {

constexpr const char* kProgram = "tilvane-export: ";

// Warnings and notices tell of something done; only errors fail the run.
bool IsFailure(const Message& m) {
    return m.icon == MessageIcon::Error;
}

// An output at the input would replace it; two outputs at one file (through a
// link of either kind) would leave only the last written.
std::optional<Message> SameFileFault(const std::string& input,
                                     const std::vector<std::string>& outputs) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (SavesToOneFile(outputs[i], input))
            return ErrorMessage(outputs[i] + " is the input file itself; it would be overwritten");
        for (size_t j = 0; j < i; ++j) {
            if (SavesToOneFile(outputs[j], outputs[i])) {
                return ErrorMessage(outputs[j] + " and " + outputs[i] +
                                    " are the same file; give each output a file of its own");
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void Report(const std::vector<Message>& messages, std::ostream& err) {
    for (const Message& m : messages)
        err << kProgram << (IsFailure(m) ? "" : "warning: ") << MessageLine(m.text) << '\n';
}

bool AnyFailure(const std::vector<Message>& messages) {
    for (const Message& m : messages)
        if (IsFailure(m)) return true;
    return false;
}

std::string MessageLine(const std::string& text) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err,
              ExitCleanup cleanup) {
    auto input = std::make_unique<ExportInput>(ReadExportInput(options));
    // The process ends right after: what it holds goes with it, unfreed.
    struct Release {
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

    // A set is made whenever one is to be saved. Every output is checked, and
    // the set file made, before the C is written.
    const bool savesSet = options.saveSetPath && input->set;
    std::vector<std::string> outputs = {CHeaderPath(settings), CSourcePath(settings)};
    if (savesSet) outputs.push_back(*options.saveSetPath);
    if (auto fault = SameFileFault(options.input, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }
    SpriteSetSave setSave;
    if (savesSet) {
        if (auto refusal = setSave.Open(*options.saveSetPath, *input->set)) {
            Report({*refusal}, err);
            return kExportFailed;
        }
    }

    std::unique_ptr<CSpriteSource> sprites;
    if (input->set) {
        sprites = std::make_unique<SpriteSetCSource>(*input->set);
    } else {
        const BitmapCut& cut = *input->cut;
        sprites =
            std::make_unique<BitmapCellsCSource>(cut.bitmap, cut.settings, cut.sixteenColours);
    }
    const SpriteSetCResult result = WriteSpriteSetC(*sprites, settings, options.data);
    if (result.refusal) {
        Report({*result.refusal}, err);
        return kExportFailed;
    }
    if (!options.quiet) {
        if (result.HeaderWritten()) out << "wrote " << CHeaderPath(settings) << '\n';
        if (result.SourceWritten()) out << "wrote " << CSourcePath(settings) << '\n';
        if (result.binary == WriteOutcome::Written) out << "wrote " << result.binaryPath << '\n';
    }
    std::vector<Message> messages = SpriteSetCMessages(result);

    if (savesSet) {
        if (auto failure = setSave.Commit(*input->set, settings)) {
            messages.push_back(*failure);
        } else if (!options.quiet) {
            out << "wrote " << *options.saveSetPath << '\n';
        }
    }
    out.flush();
    Report(messages, err);
    return AnyFailure(messages) ? kExportFailed : kExportSucceeded;
}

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
