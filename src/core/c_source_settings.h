#pragma once

#include <string>

namespace tilvane {

// Where and under which names C output goes. directory, when not empty, ends
// with a path separator so a file name can be appended directly.
struct CSourceSettings {
    std::string directory;
    std::string fileName;
    std::string arrayName;

    friend bool operator==(const CSourceSettings&, const CSourceSettings&) = default;
};

}  // namespace tilvane
