#pragma once

namespace tilvane::ui {

// Registers the program's own resources (icon, licence text); safe to call often.
void InitResources();

}  // namespace tilvane::ui
