#include "app/export_command.h"

#include <vector>

#include "app/export_c_settings.h"
#include "app/export_input.h"
#include "codegen/sprite_set_c.h"
#include "formats/sprite_set_file.h"
#include "formats/sprite_set_save.h"

namespace tilvane {

namespace {

constexpr const char* kProgram = "tilvane-export: ";

// Warnings and notices tell of something done; only errors fail the run.
bool IsFailure(const Message& m) {
    return m.icon == MessageIcon::Error;
}

void Report(const std::vector<Message>& messages, std::ostream& err) {
    for (const Message& m : messages)
        err << kProgram << (IsFailure(m) ? "" : "warning: ") << MessageLine(m.text) << '\n';
}

bool AnyFailure(const std::vector<Message>& messages) {
    for (const Message& m : messages)
        if (IsFailure(m)) return true;
    return false;
}

}  // namespace

std::string MessageLine(const std::string& text) {
    std::string line = text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    ExportInput input = ReadExportInput(options);
    if (!input.document) {
        Report(input.failures, err);
        return kExportFailed;
    }
    const ResolvedCSettings resolved =
        ResolveCSettings(input.document->cSource, input.document->droppedNames, options);
    if (!resolved.failures.empty()) {
        Report(resolved.failures, err);
        return kExportFailed;
    }
    const SpriteSet& set = input.document->set;
    const CSourceSettings& settings = resolved.settings;

    const SpriteSetCResult result = WriteSpriteSetC(set, settings);
    if (!options.quiet) {
        if (result.HeaderWritten()) out << "wrote " << CHeaderPath(settings) << '\n';
        if (result.SourceWritten()) out << "wrote " << CSourcePath(settings) << '\n';
    }
    std::vector<Message> messages = SpriteSetCMessages(result);

    if (options.saveSetPath) {
        if (auto failure = SaveSpriteSetFile(*options.saveSetPath, set, settings)) {
            messages.push_back(*failure);
        } else if (!options.quiet) {
            out << "wrote " << *options.saveSetPath << '\n';
        }
    }
    out.flush();
    Report(messages, err);
    return AnyFailure(messages) ? kExportFailed : kExportSucceeded;
}

int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
    return RunExport(parsed.options, out, err);
}

}  // namespace tilvane
