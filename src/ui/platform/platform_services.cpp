/*
 * Keeps one process-wide set of replaceable modal services and reads it on every call, so a
 * replacement takes effect at once and each empty field falls back to Qt on its own.
 */
#include "ui/platform/platform_services.h"

#include <QDialog>
#include <utility>

#include "ui/platform/popup_menu.h"
#include "ui/platform/qt_prompts.h"

namespace tilvane::ui {

namespace {

PlatformServices& Installed() {
    static PlatformServices services;
    return services;
}

}  // namespace

Prompts& CurrentPrompts() {
    static QtPrompts real;
    Prompts* installed = Installed().prompts;
    return installed ? *installed : real;
}

MenuPresenter& CurrentMenus() {
    static QtMenuPresenter real;
    MenuPresenter* installed = Installed().menus;
    return installed ? *installed : real;
}

int RunDialogModally(QDialog& dialog) {
    const auto& run = Installed().runDialog;
    return run ? run(dialog) : dialog.exec();
}

ScopedPlatformServices::ScopedPlatformServices(PlatformServices replacement)
    : previous(std::exchange(Installed(), std::move(replacement))) {}

ScopedPlatformServices::~ScopedPlatformServices() {
    // Nested scopes must end in reverse order of creation, since each puts back the set it found.
    Installed() = std::move(previous);
}

}  // namespace tilvane::ui
