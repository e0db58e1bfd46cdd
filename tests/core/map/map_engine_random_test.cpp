// A long seeded run of everything a user can do in the map editor, driven as
// the window drives the engine, checking the map's invariants after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"

namespace tilvane {
namespace {

// What the map editor window does around the engine: it keeps the pen's
// tile within the tile range and its flips off in a rotate/scale map, and
// resizes the map after every kind change and every new tile set.
class WindowDriver {
public:
    explicit WindowDriver(uint32_t seed) : rng(seed) { Open(5); }

    void Step() {
        const int pick = Below(100);
        if (pick < 35) Move();
        else if (pick < 50) Press();
        else if (pick < 60) TypeKey();
        else if (pick < 65)
            Do("SetTool", [&] { engine.SetTool(static_cast<MapToolMode>(Below(kMapToolCount))); });
        else if (pick < 68) Do("SetPenTile", [&] { engine.SetPenTile(Below(TileLimit())); });
        else if (pick < 70) SetPenFlips();
        else if (pick < 72) Do("SetSeqDraw", [&] { engine.SetSeqDraw(Below(2) == 1); });
        else if (pick < 75) Do("UndoMap", [&] { engine.UndoMap(); });
        else if (pick < 76) Do("ClearToPen", [&] { engine.ClearToPen(); });
        else if (pick < 78) Do("ScrollMap", [&] { engine.ScrollMap(Below(3) - 1, Below(3) - 1); });
        else if (pick < 80) FlipMap();
        else if (pick < 81) Do("SetKeyMappings", [&] { engine.SetKeyMappings(RandomMappings()); });
        else if (pick < 82)
            Do("ApplyMapSize", [&] {
                sizeIndex = RandomSizeIndex();
                ApplyMapSize();
            });
        else if (pick < 83) Do("ApplyMapKind", [&] { ApplyMapKind(!rotateScale); });
        else if (pick < 84) Do("Open", [&] { Open(kTileCounts[Below(std::size(kTileCounts))]); });
        else Move();
    }

    // The map editor's invariants; empty when they hold.
    std::string Broken() const {
        const TileMap& map = engine.Map();
        const auto cells = static_cast<size_t>(map.Width() * map.Height());
        if (engine.Overlay().size() != cells) return "overlay not sized to the map";
        if (map.Entries().size() != cells || map.UndoEntries().size() != cells)
            return "entries not sized to the map";
        if (map.TileCount() != tileCount) return "tile count";
        // One pass with no branch per cell: the check runs after every step.
        const MapEntry* e = map.Entries().data();
        const auto limit =
            static_cast<uint32_t>(map.IsRotateScale() ? std::min(tileCount, 256) : tileCount);
        const unsigned flipLimit = map.IsRotateScale() ? 0 : 1;
        unsigned bad = 0;
        for (size_t i = 0; i < cells; ++i)
            bad |= unsigned{static_cast<uint32_t>(e[i].tile) >= limit} |
                   unsigned{e[i].hFlip > flipLimit} | unsigned{e[i].vFlip > flipLimit};
        if (bad == 0) return {};
        for (size_t i = 0; i < cells; ++i) {
            if (static_cast<uint32_t>(e[i].tile) >= limit || e[i].hFlip > flipLimit ||
                e[i].vFlip > flipLimit)
                return "entry " + std::to_string(i) + ": tile " + std::to_string(e[i].tile) +
                       ", flips " + std::to_string(e[i].hFlip) + std::to_string(e[i].vFlip) +
                       (map.IsRotateScale() ? " in a rotate/scale map" : " in a text map");
        }
        return {};
    }

    std::string History() const {
        std::string text;
        for (const std::string& op : history) text += op + "\n";
        return text;
    }

private:
    static constexpr int kTileCounts[] = {1, 2, 5, 30, 300, 400};

    int Below(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
    // A cell on the map or a few cells beyond it, near the last one most of
    // the time so that drags draw real shapes.
    int Coordinate(int last, int side) {
        if (Below(4) != 0) return std::clamp(last + Below(9) - 4, -3, side + 2);
        return Below(side + 6) - 3;
    }
    // Mostly the small sizes, which keep the run short; now and then the large.
    int RandomSizeIndex() {
        const int pick = Below(100);
        return pick < 55 ? 0 : pick < 80 ? 1 : pick < 92 ? 2 : 3;
    }
    int TileLimit() const { return rotateScale ? std::min(tileCount, 256) : tileCount; }

    template <typename Op>
    void Do(const std::string& name, Op&& op) {
        history.push_back(name);
        if (history.size() > 12) history.pop_front();
        op();
    }

    void Move() {
        pointerX = Coordinate(pointerX, engine.Map().Width());
        pointerY = Coordinate(pointerY, engine.Map().Height());
        const bool left = Below(2) == 1;
        const bool right = Below(4) == 0;
        Do("PointerMoved " + std::to_string(pointerX) + "," + std::to_string(pointerY) +
               (left ? " L" : "") + (right ? " R" : ""),
           [&] { engine.PointerMoved(pointerX, pointerY, left, right); });
    }

    void Press() {
        pointerX = Coordinate(pointerX, engine.Map().Width());
        pointerY = Coordinate(pointerY, engine.Map().Height());
        if (engine.Tool() == MapToolMode::CopyPaste && Below(3) == 0) {
            RunPopupCommand();
            return;
        }
        Do("PressAt " + std::to_string(pointerX) + "," + std::to_string(pointerY),
           [&] { engine.PressAt(pointerX, pointerY); });
    }

    // A right click under Copy/Paste: one of the menu's enabled commands.
    void RunPopupCommand() {
        std::vector<int> ids;
        for (const MenuItem& item : engine.PopupMenuContent()) {
            if (!item.submenu.empty()) {
                for (const MenuItem& sub : item.submenu) ids.push_back(sub.id);
            } else if (!item.greyed) {
                ids.push_back(item.id);
            }
        }
        const int id = ids[static_cast<size_t>(Below(static_cast<int>(ids.size())))];
        Do("Menu " + std::to_string(id), [&] { engine.RunMenuCommand(id); });
    }

    void TypeKey() {
        const int pick = Below(10);
        const int code = pick == 0 ? 8 : pick == 1 ? 13 : 32 + Below(95);
        Do("TypeKey " + std::to_string(code), [&] { engine.TypeKey(code, pointerX, pointerY); });
    }

    void SetPenFlips() {
        if (rotateScale) return;  // the check boxes are disabled
        Do("SetPenFlips", [&] { engine.SetPenFlips(Below(2) == 1, Below(2) == 1); });
    }

    void FlipMap() {
        const bool invert = !rotateScale && Below(2) == 1;
        Do("FlipMap", [&] { engine.FlipMap(Below(2) == 1, invert); });
    }

    KeyMappings RandomMappings() {
        KeyMappings m;
        for (int i = Below(30); i > 0; --i)
            m.Set(static_cast<uint8_t>(32 + Below(95)), Below(500) - 5);
        return m;
    }

    void ApplyMapSize() {
        const MapSize size = MapSizeTable::SizeOf(rotateScale, sizeIndex);
        engine.ResizeMap(size.width, size.height, true);
    }

    void ApplyMapKind(bool on) {
        rotateScale = on;
        if (on) {
            engine.SetPenFlips(false, false);
            if (engine.Pen().tile >= TileLimit()) engine.SetPenTile(TileLimit() - 1);
        }
        engine.SetRotateScale(on);
        ApplyMapSize();
    }

    // Closing and reopening the window on a new tile set.
    void Open(int count) {
        tileCount = count;
        if (engine.Pen().tile >= TileLimit()) engine.SetPenTile(0);
        engine.SetTileCount(count);
        ApplyMapSize();
    }

    std::mt19937 rng;
    MapEditBuffer engine;
    bool rotateScale = false;
    int sizeIndex = 0;
    int tileCount = 0;
    int pointerX = 0;
    int pointerY = 0;
    std::deque<std::string> history;
};

TEST(MapEngineRandom, HundredThousandStepsKeepTheMapValid) {
    constexpr uint32_t kSeed = 20240613;
    WindowDriver window(kSeed);
    ASSERT_EQ(window.Broken(), "");
    for (int step = 0; step < 100000; ++step) {
        window.Step();
        const std::string broken = window.Broken();
        ASSERT_EQ(broken, "") << "step " << step << " of seed " << kSeed << ", after:\n"
                              << window.History();
    }
}

}  // namespace
}  // namespace tilvane
