#pragma once

#include <QListWidget>
#include <QStringList>
#include <vector>

namespace tilvane::ui {

// A list of text lines in which a tab moves the text on to the next tab stop; without tab
// stops a tab moves it on by a multiple of 8 average character widths.
class ListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent = nullptr);

    // Tab stops in dialog units of the list's font, from the left of the text, ascending.
    void SetTabStops(const std::vector<int>& dialogUnits);
    // The tab stops in pixels.
    const std::vector<int>& TabStopPixels() const { return tabStopPixels; }

    void AddLine(const QString& line) { addItem(line); }
    QStringList Lines() const;

  private:
    std::vector<int> tabStopPixels;
};

}  // namespace tilvane::ui
