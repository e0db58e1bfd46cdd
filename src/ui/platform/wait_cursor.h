#pragma once

namespace tilvane::ui {

// Shows the wait cursor over every window for its lifetime; nested ones stack. For an on/off
// switch keep one in a std::optional.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tilvane::ui
