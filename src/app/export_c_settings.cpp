#include "app/export_c_settings.h"

#include <string>
#include <string_view>

namespace tilvane {

namespace {

// Characters, not bytes: a UTF-8 continuation byte adds none.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

void CheckName(const std::string& name, const char* what, const char* option,
               std::vector<Message>& failures) {
    std::string text;
    if (name.empty()) {
        text = std::string("No ") + what + " for the C output; give one with " + option;
    } else if (CharacterCount(name) > kMaxCNameLength) {
        text = std::string("The ") + what + " \"" + name + "\" is longer than " +
               std::to_string(kMaxCNameLength) + " characters; give a shorter one with " + option;
    } else {
        return;
    }
    failures.push_back({std::move(text), "Error", MessageIcon::Error});
}

}  // namespace

ResolvedCSettings ResolveCSettings(const CSourceSettings& fromInput, const ExportOptions& options) {
    ResolvedCSettings resolved;
    CSourceSettings& settings = resolved.settings;
    settings.directory = options.directory.value_or(fromInput.directory);
    settings.fileName = options.fileName.value_or(fromInput.fileName);
    settings.arrayName = options.arrayName.value_or(fromInput.arrayName);
    // The two names are appended to the folder as they stand, as after the
    // editor's folder chooser.
    if (!settings.directory.empty() && settings.directory.back() != '/')
        settings.directory.push_back('/');
    CheckName(settings.fileName, "file name", "--file", resolved.failures);
    CheckName(settings.arrayName, "array name", "--array", resolved.failures);
    return resolved;
}

}  // namespace tilvane
