#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/c_source_settings.h"

namespace tilvane {

// What keeps a file or array name from working in C output.
enum class CNameFault {
    None,
    Empty,
    TooLong,        // more than kMaxCNameLength characters
    PathSeparator,  // a file name holding '/' or '\': the files would land in another folder
    FolderName,     // a file name that is "." or ".."
    ControlCharacter,  // a file name holding a byte below 0x20 or 0x7F: no usable file name
    NotIdentifier,  // an array name that is not a C identifier: the C would not compile
};

// Characters, not bytes: a UTF-8 continuation byte adds none.
size_t CNameLength(std::string_view name);

// ASCII letters, digits and underscores, not beginning with a digit.
bool IsCIdentifier(std::string_view name);

CNameFault FileNameFault(std::string_view fileName);
CNameFault ArrayNameFault(std::string_view arrayName);

// What is wrong, to follow the quoted name: "holds a path separator (/ or \)".
std::string_view CNameFaultText(CNameFault fault);

// The name as a message quotes it: a tab, a line break and every other
// control character written as an escape (\t, \n, \r, \x7f), so that it shows.
std::string ShownCName(std::string_view name);

// The faults that make C output go astray or fail to compile. Empty and
// over-long names are asked for again by the dialog and the exporter.
bool CannotWork(CNameFault fault);

// A name that a document file stored and that was not taken.
struct DroppedCName {
    bool fileName = true;  // else the array name
    std::string name;
    CNameFault fault = CNameFault::None;

    friend bool operator==(const DroppedCName&, const DroppedCName&) = default;
};

// For the readers of document files: empties each name of settings that
// cannot work, so a file made elsewhere cannot steer the C output; gives what
// was dropped, file name first.
std::vector<DroppedCName> DropUnworkableCNames(CSourceSettings& settings);

}  // namespace tilvane
