#pragma once

#include <functional>

class QObject;

namespace tilvane::ui {

// Queues handler to run in receiver's thread once the current event and the events queued
// before it are handled; it never runs if receiver is destroyed first.
void PostMessage(QObject* receiver, std::function<void()> handler);

}  // namespace tilvane::ui
