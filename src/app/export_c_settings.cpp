/*
 * Settles the folder, file name and array name that the C output is written under. Options from
 * the command line are laid over the settings that came with the input, and the result is then
 * checked. Nothing throws for a bad name or folder: refusals pile up as error messages beside the
 * settings, so a caller has to find that list empty before it uses them. The form that makes a set
 * and a map runs the same resolution once, for the set, and derives the map's names from the
 * outcome.
 */
#include "app/export_c_settings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "codegen/c_output_files.h"

namespace tilvane {

namespace {

void Refuse(std::string text, std::vector<Message>& failures) {
    failures.push_back(ErrorMessage(std::move(text)));
}

// Adds at most one refusal. An empty name gets its own sentence because there is nothing to quote;
// a name that is too long is told apart only in the closing advice.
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
    // The list holds file and array names mixed, so the flag picks one kind. Each match is told,
    // not just the first.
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
    // An empty folder stays empty, since a lone '/' would mean the root. "out" becomes "out/" and
    // "out/" is left as it is.
    if (!directory.empty() && directory.back() != '/') directory.push_back('/');
    return directory;
}

ResolvedCSettings ResolveCSettings(const CSourceSettings& fromInput,
                                   const std::vector<DroppedCName>& dropped,
                                   const ExportOptions& options, std::string_view document) {
    ResolvedCSettings resolved;
    CSourceSettings& settings = resolved.settings;
    // An option counts as given even when its text is empty, so an empty -d replaces the input's
    // folder instead of falling back to it.
    settings.directory = WithFolderSeparator(options.directory.value_or(fromInput.directory));
    settings.fileName = options.fileName.value_or(fromInput.fileName);
    settings.arrayName = options.arrayName.value_or(fromInput.arrayName);

    std::vector<Message>& failures = resolved.failures;
    // Said once here, rather than once for each file that cannot be made in it.
    if (options.directory && !options.directory->empty()) {
        // With the error code passed in, a failing lookup does not throw; it yields a status that
        // is no directory and is refused below.
        std::error_code error;
        const auto status = std::filesystem::status(*options.directory, error);
        if (!std::filesystem::is_directory(status)) {
            Refuse("The folder \"" + *options.directory + "\" given with -d " +
                       (std::filesystem::exists(status) ? "is not a folder" : "does not exist") +
                       "; nothing was written",
                   failures);
            // The names are left unchecked here, so a bad folder is the only thing reported.
            return resolved;
        }
    }
    // If the count grows, the dropped name has been told already, and checking the setting too
    // could refuse the same name twice.
    const size_t before = failures.size();
    TellDropped(dropped, true, options.fileName, document, failures);
    if (failures.size() == before)
        CheckName(settings.fileName, FileNameFault(settings.fileName), "file name", "--file",
                  failures);
    // Counted afresh, so that a refused file name does not hide a fault in the array name.
    const size_t afterFile = failures.size();
    TellDropped(dropped, false, options.arrayName, document, failures);
    if (failures.size() == afterFile)
        CheckName(settings.arrayName, ArrayNameFault(settings.arrayName), "array name", "--array",
                  failures);
    return resolved;
}

SetAndMapCNames ResolveSetAndMapCNames(const ExportOptions& options) {
    // The map's C goes beside the set's under these names.
    constexpr std::string_view kMapSuffix = "_map";
    SetAndMapCNames names;
    // With -f hero and no -a, both names are "hero". The set file's folder is only a default here:
    // ResolveCSettings puts -d over it.
    const CSourceSettings fromOptions{DirectoryOfPath(options.saveSetPath.value_or("")),
                                      options.fileName.value_or(""),
                                      options.arrayName.value_or(options.fileName.value_or(""))};
    ResolvedCSettings set = ResolveCSettings(fromOptions, {}, options);
    if (!set.failures.empty()) {
        names.failures = std::move(set.failures);
        return names;
    }
    names.set = std::move(set.settings);
    // Copied once the set's settings are final, so a folder given with -d is already right for the
    // map and only the default folder is replaced below.
    names.map = names.set;
    if (!options.directory)
        names.map.directory = WithFolderSeparator(DirectoryOfPath(options.saveMapPath));
    names.map.fileName += kMapSuffix;
    names.map.arrayName += kMapSuffix;
    // The given names have passed the length check, so only the suffix can push one over. With a
    // limit of 16 and the 4 characters of "_map", a name of 12 still fits and one of 13 is
    // refused. The message quotes the name as given, not the lengthened one.
    const auto room = [&](const std::string& given, const std::string& made, const char* what,
                          const char* option) {
        if (CNameLength(made) <= kMaxCNameLength) return;
        names.failures.push_back(ErrorMessage(std::string("The ") + what + " \"" + given +
                                              "\" leaves no room for \"_map\" in the " + what +
                                              " of the map's C (at most " +
                                              std::to_string(kMaxCNameLength - kMapSuffix.size()) +
                                              " characters); give a shorter one with " + option));
    };
    room(names.set.fileName, names.map.fileName, "file name", "--file");
    room(names.set.arrayName, names.map.arrayName, "array name", "--array");
    return names;
}

}  // namespace tilvane
