#pragma once

#include <cstddef>
#include <vector>

#include "app/export_options.h"
#include "core/c_source_settings.h"
#include "core/message.h"

namespace tilvane {

// The C output settings of a run, or the refusals of its names.
struct ResolvedCSettings {
    CSourceSettings settings;
    std::vector<Message> failures;
};

// The settings given on the command line over those of the input, the
// directory ending with '/' when not empty. An empty name, or one of more than
// 16 characters, is refused as the Generate C dialog refuses it.
ResolvedCSettings ResolveCSettings(const CSourceSettings& fromInput, const ExportOptions& options);

}  // namespace tilvane
