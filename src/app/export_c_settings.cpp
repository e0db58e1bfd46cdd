#include "app/export_c_settings.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tilvane {

namespace {

void Refuse(std::string text, std::vector<Message>& failures) {
    failures.push_back(ErrorMessage(std::move(text)));
}

void CheckName(const std::string& name, CNameFault fault, const char* what, const char* option,
               std::vector<Message>& failures) {
    if (fault == CNameFault::None) return;
    if (fault == CNameFault::Empty) {
        Refuse(std::string("No ") + what + " for the C output; give one with " + option, failures);
        return;
    }
    std::string text = std::string("The ") + what + " \"" + ShownCName(name) + "\" ";
    text.append(CNameFaultText(fault));
    text += fault == CNameFault::TooLong ? "; give a shorter one with " : "; give another with ";
    text += option;
    Refuse(std::move(text), failures);
}

// A stored name that the reader dropped, unless the command line gives one.
void TellDropped(const std::vector<DroppedCName>& dropped, bool fileName,
                 const std::optional<std::string>& given, std::string_view document,
                 std::vector<Message>& failures) {
    if (given) return;
    for (const DroppedCName& d : dropped) {
        if (d.fileName != fileName) continue;
        std::string text = std::string("The ") + (fileName ? "file name" : "array name") + " \"" +
                           ShownCName(d.name) + "\" stored in the ";
        text.append(document).append(" ");
        text.append(CNameFaultText(d.fault));
        text += fileName ? " and is not used; give one with --file"
                         : " and is not used; give one with --array";
        Refuse(std::move(text), failures);
    }
}

}  // namespace

std::string WithFolderSeparator(std::string directory) {
    if (!directory.empty() && directory.back() != '/') directory.push_back('/');
    return directory;
}

ResolvedCSettings ResolveCSettings(const CSourceSettings& fromInput,
                                   const std::vector<DroppedCName>& dropped,
                                   const ExportOptions& options, std::string_view document) {
    ResolvedCSettings resolved;
    CSourceSettings& settings = resolved.settings;
    settings.directory = WithFolderSeparator(options.directory.value_or(fromInput.directory));
    settings.fileName = options.fileName.value_or(fromInput.fileName);
    settings.arrayName = options.arrayName.value_or(fromInput.arrayName);

    std::vector<Message>& failures = resolved.failures;
    // Said once here, rather than once for each file that cannot be made in it.
    if (options.directory && !options.directory->empty()) {
        std::error_code error;
        const auto status = std::filesystem::status(*options.directory, error);
        if (!std::filesystem::is_directory(status)) {
            Refuse("The folder \"" + *options.directory + "\" given with -d " +
                       (std::filesystem::exists(status) ? "is not a folder" : "does not exist") +
                       "; nothing was written",
                   failures);
            return resolved;
        }
    }
    const size_t before = failures.size();
    TellDropped(dropped, true, options.fileName, document, failures);
    if (failures.size() == before)
        CheckName(settings.fileName, FileNameFault(settings.fileName), "file name", "--file",
                  failures);
    const size_t afterFile = failures.size();
    TellDropped(dropped, false, options.arrayName, document, failures);
    if (failures.size() == afterFile)
        CheckName(settings.arrayName, ArrayNameFault(settings.arrayName), "array name", "--array",
                  failures);
    return resolved;
}

}  // namespace tilvane
