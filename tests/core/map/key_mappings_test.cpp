/*
 * Checks the table that assigns tiles to keys: setting, replacing, looking up and clearing
 * entries, the order of iteration, and the independence of copies.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/map/key_mappings.h"

namespace tilvane {
namespace {

TEST(KeyMappings, OneTilePerKeyInAscendingKeyOrder) {
    KeyMappings m;
    EXPECT_TRUE(m.Empty());
    m.Set('B', 11);
    // Tile 0 is a real assignment, which is why Find reports a missing key as nullopt and not as
    // 0.
    m.Set(' ', 0);
    m.Set('A', 10);
    m.Set('C', 10);  // several keys may share a tile
    m.Set('A', 12);  // replaces
    std::vector<std::pair<uint8_t, int32_t>> seen(m.begin(), m.end());
    EXPECT_EQ(seen, (std::vector<std::pair<uint8_t, int32_t>>{
                        {' ', 0}, {'A', 12}, {'B', 11}, {'C', 10}}));
    EXPECT_EQ(m.Find('A'), 12);
    EXPECT_EQ(m.Find('Z'), std::nullopt);

    m.Clear('B');
    // Clearing a key that has no tile does nothing, so the count drops just by one.
    m.Clear('Z');
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Find('B'), std::nullopt);
    m.ClearAll();
    EXPECT_TRUE(m.Empty());
}

TEST(KeyMappings, CopiesAreIndependent) {
    KeyMappings window;
    window.Set('A', 3);
    // Copying must duplicate the entries; shared storage would let the changes below show up in
    // the first table.
    KeyMappings engine = window;
    EXPECT_EQ(engine, window);
    engine.Set('A', 4);
    engine.Set('~', 1);
    EXPECT_EQ(window.Find('A'), 3);
    EXPECT_EQ(window.Count(), 1);
    EXPECT_NE(engine, window);
}

}  // namespace
}  // namespace tilvane
