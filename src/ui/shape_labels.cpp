/*
 * Collects the labels by walking the shape table from index 0, so list row i is shape i.
 */
#include "ui/shape_labels.h"

#include "core/sprite_shape.h"

namespace tilvane::ui {

QStringList ShapeLabels() {
    QStringList labels;
    for (int i = 0; i < kShapeCount; ++i) {
        const auto label = ShapeAt(i).label;
        labels << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    }
    return labels;
}

}  // namespace tilvane::ui
