#pragma once

#include <cstddef>
#include <string>

namespace tilvane {

// The longest file or array name that C output takes, in characters.
inline constexpr size_t kMaxCNameLength = 16;

// Where and under which names C output goes. directory, when not empty, ends
// with a path separator so a file name can be appended directly.
struct CSourceSettings {
    std::string directory;
    std::string fileName;
    std::string arrayName;

    friend bool operator==(const CSourceSettings&, const CSourceSettings&) = default;
};

}  // namespace tilvane
