#include "ui/resources.h"

#include <QtGlobal>

// Nothing else pulls the resources out of a static library, so they are
// registered by hand, outside any namespace as the macro requires.
static void InitTilvaneQrc() { Q_INIT_RESOURCE(tilvane); }

namespace tilvane::ui {

void InitResources() {
    static const bool done = (InitTilvaneQrc(), true);
    (void)done;
}

}  // namespace tilvane::ui
