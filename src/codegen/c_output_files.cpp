/*
 * Builds the paths and the opening lines of a generated C header and source, writes the pair and
 * words the errors. Paths are joined without adding a separator, so a directory that is not empty
 * must end in one, as DirectoryOfPath returns it. Both WriteCFiles forms end in the streaming one,
 * whose CFileOutcomes CFileFailureMessages turns into text.
 */
#include "codegen/c_output_files.h"

namespace tilvane {

namespace {

// Outcomes other than WriteFailed are worded as "create"; NotPlainFile adds its note on a second
// line.
std::string FailureText(WriteOutcome outcome, bool header) {
    std::string text = "Failed to ";
    text += outcome == WriteOutcome::WriteFailed ? "write " : "create ";
    text += header ? "header file" : "source file";
    if (outcome == WriteOutcome::NotPlainFile) text.append("\n").append(kNotPlainFileNote);
    return text;
}

}  // namespace

std::string DirectoryOfPath(std::string_view path) {
    // A backslash wins even when a slash follows it: "art\set/a.c" gives "art\", while "art/a.c"
    // gives "art/".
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
        // Plain ranges instead of toupper keep the result independent of the locale and leave the
        // bytes of UTF-8 characters as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string HeaderGuardMacro(std::string_view fileName) {
    std::string guard;
    // For example "2 bälle" becomes "2_B_LLE": the space and the first byte of the ä give one '_'
    // each. The leading digit then makes it "_2_B_LLE_H".
    for (const char c : UpperCased(fileName)) {
        const auto byte = static_cast<unsigned char>(c);
        // One '_' for a whole UTF-8 character: its continuation bytes add none.
        if ((byte & 0xC0) == 0x80) continue;
        const bool keeps = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        guard.push_back(keeps ? c : '_');
    }
    if (!guard.empty() && guard.front() >= '0' && guard.front() <= '9') guard.insert(0, 1, '_');
    guard += "_H";
    return guard;
}

std::string CHeaderOpening(std::string_view fileName) {
    const std::string guard = HeaderGuardMacro(fileName);
    // The #ifndef and the extern "C" block are left open here; the header text has to close both
    // at its end.
    return "#ifndef " + guard + "\n#define " + guard + "\n\n" +
           "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
}

CFileOutcomes WriteCFiles(const CSourceSettings& settings, std::string_view headerText,
                          std::string_view sourceText, const TempStreamOpener& open) {
    // The lambdas only refer to the two texts, which works because the writers run before this
    // call returns.
    return WriteCFiles(
        settings, [&](CTextBuffer& out) { out.Append(headerText); },
        [&](CTextBuffer& out) { out.Append(sourceText); }, open);
}

CFileOutcomes WriteCFiles(const CSourceSettings& settings, const CTextWriter& header,
                          const CTextWriter& source, const TempStreamOpener& open) {
    // Both are written whole before either replaces its file: a new header
    // beside an old source (or the other way round) would still compile and
    // read past the shorter array.
    AtomicFile headerFile;
    AtomicFile sourceFile;
    const auto stream = [](AtomicFile& file, const CTextWriter& writer) {
        // The buffer passes its text on in parts. Flush hands over what the writer left in it and
        // has to come before CommitTogether.
        CTextBuffer out([&file](std::string_view part) { file.Write(part); });
        writer(out);
        out.Flush();
    };
    // Each is opened for its own message; neither is made when either cannot be.
    const bool headerOpened = headerFile.Open(CHeaderPath(settings), open);
    const bool sourceOpened = sourceFile.Open(CSourcePath(settings), open);
    if (headerOpened && sourceOpened) {
        stream(headerFile, header);
        stream(sourceFile, source);
    }
    // Header first: the outcomes are read back by position.
    AtomicFile* const files[] = {&headerFile, &sourceFile};
    const std::vector<WriteOutcome> outcomes = CommitTogether(files);
    return {outcomes[0], outcomes[1]};
}

// An empty result means that both files were written.
std::vector<Message> CFileFailureMessages(const CFileOutcomes& outcomes) {
    std::vector<Message> messages;
    if (outcomes.header != WriteOutcome::Written)
        messages.push_back(ErrorMessage(FailureText(outcomes.header, true)));
    if (outcomes.source != WriteOutcome::Written)
        messages.push_back(ErrorMessage(FailureText(outcomes.source, false)));
    return messages;
}

}  // namespace tilvane
