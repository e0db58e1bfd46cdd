#pragma once

#include "support/scripted_dialogs.h"
#include "support/scripted_menus.h"
#include "support/scripted_prompts.h"
#include "ui/platform/platform_services.h"

namespace tilvane::testing {

// Scripted prompts, menus and modal runs in force for the object's lifetime.
struct HeadlessPlatform {
    ScriptedPrompts prompts;
    ScriptedMenus menus;
    ScriptedDialogs dialogs;
    ui::ScopedPlatformServices scope{
        {&prompts, &menus, [this](QDialog& dialog) { return dialogs.Run(dialog); }}};
};

}  // namespace tilvane::testing
