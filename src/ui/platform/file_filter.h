#pragma once

#include <QStringList>
#include <string>

namespace tilvane::ui {

// Turns a filter of '|'-ended description and pattern pairs ("Bitmap (*.bmp)|*.bmp|All Files
// (*.*)|*.*||") into Qt name filters ("Bitmap (*.bmp)", "All Files (*)"). The description's
// own parenthesised patterns give way to the pair's patterns; "*.*" becomes "*" so names
// without a dot are listed too. A description without patterns ends the list.
QStringList ToQtNameFilters(const std::string& filter);

// path with "." and extension added when its file name has no dot; unchanged otherwise or
// when extension is empty.
std::string AppendDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace tilvane::ui
