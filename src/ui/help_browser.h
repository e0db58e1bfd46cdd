#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

namespace tilvane::ui {

// A text browser that reads its pages, style sheets and images from a help
// engine (qthelp:// addresses); it reads nothing from anywhere else.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(const QHelpEngineCore& engine, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const QHelpEngineCore& engine;
};

}  // namespace tilvane::ui
