#pragma once

#include <functional>

class QDialog;

namespace tilvane::ui {

class MenuPresenter;
class Prompts;

// The modal parts of the platform, in one place so tests can run without a screen. A field
// left empty means the real Qt service.
struct PlatformServices {
    Prompts* prompts = nullptr;
    MenuPresenter* menus = nullptr;
    // Runs a dialog modally and returns its QDialog result code.
    std::function<int(QDialog&)> runDialog;
};

// The services in force now; each call falls back to the real Qt service.
Prompts& CurrentPrompts();
MenuPresenter& CurrentMenus();
int RunDialogModally(QDialog& dialog);

// Puts replacement services in force for its lifetime, then restores the previous ones.
class ScopedPlatformServices {
  public:
    explicit ScopedPlatformServices(PlatformServices replacement);
    ~ScopedPlatformServices();
    ScopedPlatformServices(const ScopedPlatformServices&) = delete;
    ScopedPlatformServices& operator=(const ScopedPlatformServices&) = delete;

  private:
    PlatformServices previous;
};

}  // namespace tilvane::ui
