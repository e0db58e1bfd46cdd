#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "codegen/c_data_array.h"

namespace tilvane {

// --compress MODE and --binary, taken by every form of tilvane-export: how
// the data arrays (tiles and maps) are written.
inline constexpr std::string_view kCompressOptionName = "compress";
inline constexpr std::string_view kBinaryOptionName = "binary";

// Takes --compress's value into data; the error line when it names no mode.
std::optional<std::string> ApplyCompressValue(const std::string& value, CDataOptions& data);

// The --help lines of both options.
std::string_view DataOptionsUsage();

}  // namespace tilvane
