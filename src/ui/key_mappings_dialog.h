#pragma once

#include <QImage>
#include <QStringList>
#include <vector>

#include "core/map/key_mappings.h"
#include "ui/platform/modal_dialog.h"

namespace tilvane::ui {

struct OwnerDrawnItem;

// The Text tool's key-to-tile table, edited on a copy: keys from the space to "~", tiles
// shown as their images. OK keeps the copy for the caller; Cancel puts it back as it came.
class KeyMappingsDialog : public ModalDialog {
    Q_OBJECT
  public:
    static constexpr int kDialogId = 138;
    static constexpr int kMappingsList = 1071;
    static constexpr int kKeyList = 1072;
    static constexpr int kTileList = 1073;
    static constexpr int kSetButton = 1074;
    static constexpr int kClearButton = 1075;
    static constexpr int kSetNextBothButton = 1076;
    static constexpr int kSetNextButton = 1077;
    static constexpr int kClearAllButton = 1078;

    static constexpr int kFirstKey = 32;
    static constexpr int kLastKey = 126;
    // Pixels: every tile list item, and the tile drawn in it.
    static constexpr int kTileItemHeight = 18;
    static constexpr int kTileItemSide = 16;
    // Dialog units from the left of a mappings line to its tile.
    static constexpr int kMappingsTabStop = 60;

    KeyMappingsDialog(const std::vector<QImage>& tileImages, const KeyMappings& mappings,
                      QWidget* parent = nullptr);

    // The dialog's copy: after OK the edited table, after Cancel the one it was given.
    const KeyMappings& Mappings() const { return mappings; }

    // "SPACE", then each character from "!" to "~": item index = key code - 32.
    static QStringList KeyItems();
    // One line per mapped key from 32 to 126, ascending: the key, a tab and its tile from 1.
    static QStringList MappingLines(const KeyMappings& mappings);

    // The buttons.
    void Set();
    void Clear();
    void SetNextBoth();
    void SetNext();
    void ClearAll();

  protected:
    void OnOpen() override;
    void OnCancel() override;

  private:
    void FillMappingsList();
    void PaintTileItem(const OwnerDrawnItem& item) const;
    static void SelectNext(QComboBox* list);

    // 16 x 16, index = tile number; null where a tile has no image.
    std::vector<QImage> tileImages;
    KeyMappings given;
    KeyMappings mappings;
};

}  // namespace tilvane::ui
