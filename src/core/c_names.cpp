/*
 * Tests file and array names for C output and returns the first fault found, so the order of the
 * tests decides which fault a name with several gets. CannotWork splits the faults into two
 * groups, and DropUnworkableCNames uses that split to clear names in settings while keeping a
 * record of each. CNameFaultText and ShownCName only turn a fault and a name into message text.
 */
#include "core/c_names.h"

#include <algorithm>

namespace tilvane {

namespace {

// Plain range tests are used because isalpha follows the C locale and is undefined for a negative
// char.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsControl(char c) {
    // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and would
    // pass as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

static_assert(kMaxCNameLength == 16, "CNameFaultText names the limit");

}  // namespace

// Continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80. The two bytes C3
// A9 count as 1: C3 masks to C0 and is counted, A9 masks to 80 and is not.
size_t CNameLength(std::string_view name) {
    size_t count = 0;
    for (const char c : name)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool IsCIdentifier(std::string_view name) {
    // The empty test must come first, as front() on an empty view is undefined.
    if (name.empty() || IsDigit(name.front())) return false;
    for (const char c : name)
        if (!IsAsciiLetter(c) && !IsDigit(c) && c != '_') return false;
    return true;
}

CNameFault FileNameFault(std::string_view fileName) {
    if (fileName.empty()) return CNameFault::Empty;
    // A tab or a line break would go into the name of a real file.
    if (std::any_of(fileName.begin(), fileName.end(), IsControl))
        return CNameFault::ControlCharacter;
    // Both separators: the same settings travel between platforms in the files.
    if (fileName.find_first_of("/\\") != std::string_view::npos) return CNameFault::PathSeparator;
    if (fileName == "." || fileName == "..") return CNameFault::FolderName;
    if (CNameLength(fileName) > kMaxCNameLength) return CNameFault::TooLong;
    return CNameFault::None;
}

CNameFault ArrayNameFault(std::string_view arrayName) {
    if (arrayName.empty()) return CNameFault::Empty;
    if (!IsCIdentifier(arrayName)) return CNameFault::NotIdentifier;
    // The name is pure ASCII by this point, so its character count equals its byte count.
    if (CNameLength(arrayName) > kMaxCNameLength) return CNameFault::TooLong;
    return CNameFault::None;
}

std::string_view CNameFaultText(CNameFault fault) {
    switch (fault) {
        case CNameFault::None:
            return "can be used";
        case CNameFault::Empty:
            return "is empty";
        case CNameFault::TooLong:
            return "is longer than 16 characters";
        case CNameFault::PathSeparator:
            return "holds a path separator (/ or \\)";
        case CNameFault::FolderName:
            return "names a folder, not a file";
        case CNameFault::ControlCharacter:
            return "holds a control character (a tab, a line break or another byte below 0x20 "
                   "or 0x7F)";
        case CNameFault::NotIdentifier:
            return "is not a C identifier (letters, digits and underscores, not beginning with a "
                   "digit)";
    }
    return {};
}

std::string ShownCName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : name) {
        if (!IsControl(c)) {
            shown.push_back(c);
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            const auto byte = static_cast<unsigned char>(c);
            shown += "\\x";
            // The high four bits give the first digit and the low four the second, so 0x7F becomes
            // 7 then f, and a small byte such as 0x01 still gets two digits.
            shown.push_back(kHex[byte >> 4]);
            shown.push_back(kHex[byte & 0x0F]);
        }
    }
    return shown;
}

// Empty stays out of this group, so running DropUnworkableCNames again on names it has cleared
// drops nothing more.
bool CannotWork(CNameFault fault) {
    return fault == CNameFault::PathSeparator || fault == CNameFault::FolderName ||
           fault == CNameFault::ControlCharacter || fault == CNameFault::NotIdentifier;
}

std::vector<DroppedCName> DropUnworkableCNames(CSourceSettings& settings) {
    std::vector<DroppedCName> dropped;
    if (const CNameFault fault = FileNameFault(settings.fileName); CannotWork(fault)) {
        // The record takes the name before it is cleared; the other order would report an empty
        // name.
        dropped.push_back({true, settings.fileName, fault});
        settings.fileName.clear();
    }
    if (const CNameFault fault = ArrayNameFault(settings.arrayName); CannotWork(fault)) {
        dropped.push_back({false, settings.arrayName, fault});
        settings.arrayName.clear();
    }
    return dropped;
}

}  // namespace tilvane
