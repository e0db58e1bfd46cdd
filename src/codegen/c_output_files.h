#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "core/c_source_settings.h"
#include "core/message.h"

namespace tilvane {

// The folder part of path: up to and including its last backslash, else its
// last forward slash, else empty.
std::string DirectoryOfPath(std::string_view path);

// directory + fileName + ".h" and + ".c", joined as they stand.
std::string CHeaderPath(const CSourceSettings& settings);
std::string CSourcePath(const CSourceSettings& settings);

// An upper-cased copy; only ASCII letters change.
std::string UpperCased(std::string_view text);

// The first lines of every generated header: the include guard of the
// upper-cased file name and the opening of the C++ linkage block, with the
// blank lines around it.
std::string CHeaderOpening(std::string_view fileName);
// The closing of the C++ linkage block and a blank line, before a header's
// final #endif.
inline constexpr std::string_view kCHeaderCppClose = "#ifdef __cplusplus\n}\n#endif\n\n";

// How writing the two files of one C output went.
struct CFileOutcomes {
    WriteOutcome header = WriteOutcome::CannotCreate;
    WriteOutcome source = WriteOutcome::CannotCreate;

    friend bool operator==(const CFileOutcomes&, const CFileOutcomes&) = default;
};

// Writes the header and then the source, each whole or not at all; a file
// that fails keeps what was there before. open is passed to
// WriteFileAtomically (tests put a failing stream there).
CFileOutcomes WriteCFiles(const CSourceSettings& settings, std::string_view headerText,
                          std::string_view sourceText, const TempStreamOpener& open = {});

// The error messages for the files that were not written, header first.
std::vector<Message> CFileFailureMessages(const CFileOutcomes& outcomes);

}  // namespace tilvane
