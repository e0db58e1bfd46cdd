/*
 * Defers a handler through a queued call, even when posted from the receiver's own thread.
 */
#include "ui/platform/posted_message.h"

#include <QMetaObject>
#include <QObject>
#include <utility>

namespace tilvane::ui {

void PostMessage(QObject* receiver, std::function<void()> handler) {
    QMetaObject::invokeMethod(receiver, std::move(handler), Qt::QueuedConnection);
}

}  // namespace tilvane::ui
