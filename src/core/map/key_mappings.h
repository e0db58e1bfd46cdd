#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace tilvane {

// The Text tool's table from typed character to 0-based tile number. A key
// has at most one mapping; iteration visits the keys in ascending order.
class KeyMappings {
public:
    using Table = std::map<uint8_t, int32_t>;

    // Maps the key to the tile, replacing an earlier mapping of the key.
    void Set(uint8_t key, int32_t tile) { table[key] = tile; }
    // Removes the key's mapping; nothing happens if it has none.
    void Clear(uint8_t key) { table.erase(key); }
    void ClearAll() { table.clear(); }
    std::optional<int32_t> Find(uint8_t key) const;

    bool Empty() const { return table.empty(); }
    int Count() const { return static_cast<int>(table.size()); }
    Table::const_iterator begin() const { return table.begin(); }
    Table::const_iterator end() const { return table.end(); }

    friend bool operator==(const KeyMappings&, const KeyMappings&) = default;

private:
    Table table;
};

}  // namespace tilvane
