#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/c_text_buffer.h"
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

// The include guard of the header named fileName: the name upper-cased, every
// character that cannot stand in an identifier turned into '_', a '_' before
// a leading digit, then "_H". A name that is already an identifier keeps it.
std::string HeaderGuardMacro(std::string_view fileName);

// The first lines of every generated header: the include guard of the
// file name (HeaderGuardMacro) and the opening of the C++ linkage block, with the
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

// Writes the header and the source whole, and only then puts both in place,
// together or not at all (CommitTogether): when either cannot be created, is
// not written whole or cannot be renamed, neither file is replaced. The one
// that could not be created gives its OpenFailure, the other WriteFailed.
// open is passed to AtomicFile (tests put a failing stream there).
CFileOutcomes WriteCFiles(const CSourceSettings& settings, std::string_view headerText,
                          std::string_view sourceText, const TempStreamOpener& open = {});

// Appends one file's text to out, calling out.Spill() between pieces so that
// it streams into the file.
using CTextWriter = std::function<void(CTextBuffer& out)>;
// The same with texts made while they are written: a file of any size takes
// little memory, and no writer is run when a file cannot be created.
CFileOutcomes WriteCFiles(const CSourceSettings& settings, const CTextWriter& header,
                          const CTextWriter& source, const TempStreamOpener& open = {});

// The error messages for the files that were not written, header first.
std::vector<Message> CFileFailureMessages(const CFileOutcomes& outcomes);

}  // namespace tilvane
