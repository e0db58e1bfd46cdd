#pragma once

#include <QStringList>

namespace tilvane::ui {

// The labels of the shape table in its order ("8x8", "16x16", ...), for Sprite Size lists.
QStringList ShapeLabels();

}  // namespace tilvane::ui
