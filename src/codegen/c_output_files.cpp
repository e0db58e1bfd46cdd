#include "codegen/c_output_files.h"

namespace tilvane {

namespace {

const char* FailureText(WriteOutcome outcome, bool header) {
    if (outcome == WriteOutcome::CannotCreate)
        return header ? "Failed to create header file" : "Failed to create source file";
    return header ? "Failed to write header file" : "Failed to write source file";
}

}  // namespace

std::string DirectoryOfPath(std::string_view path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string_view::npos) cut = path.rfind('/');
    if (cut == std::string_view::npos) return {};
    return std::string(path.substr(0, cut + 1));
}

std::string CHeaderPath(const CSourceSettings& settings) {
    return settings.directory + settings.fileName + ".h";
}

std::string CSourcePath(const CSourceSettings& settings) {
    return settings.directory + settings.fileName + ".c";
}

std::string UpperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string CHeaderOpening(std::string_view fileName) {
    const std::string guard = UpperCased(fileName) + "_H";
    return "#ifndef " + guard + "\n#define " + guard + "\n\n" +
           "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
}

CFileOutcomes WriteCFiles(const CSourceSettings& settings, std::string_view headerText,
                          std::string_view sourceText, const TempStreamOpener& open) {
    CFileOutcomes outcomes;
    outcomes.header = WriteFileAtomically(CHeaderPath(settings), headerText, open);
    outcomes.source = WriteFileAtomically(CSourcePath(settings), sourceText, open);
    return outcomes;
}

std::vector<Message> CFileFailureMessages(const CFileOutcomes& outcomes) {
    std::vector<Message> messages;
    if (outcomes.header != WriteOutcome::Written)
        messages.push_back({FailureText(outcomes.header, true), "Error", MessageIcon::Error});
    if (outcomes.source != WriteOutcome::Written)
        messages.push_back({FailureText(outcomes.source, false), "Error", MessageIcon::Error});
    return messages;
}

}  // namespace tilvane
