#pragma once

#include "core/message.h"

namespace tilvane {

// What an editing engine (the sprite's edit buffer, the map's) asks of the
// view that shows it.
class RepaintObserver {
  public:
    virtual ~RepaintObserver() = default;
    // Only cells changed: redraw those whose shown content differs; the rest
    // of the view (a sprite's grid) stays.
    virtual void RepaintCells() = 0;
    // The size may have changed: resize and redraw everything.
    virtual void RepaintAll() = 0;
    virtual void ShowMessage(const Message& message) = 0;
};

}  // namespace tilvane
