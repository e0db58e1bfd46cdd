/*
 * Key lookup that answers nullopt for an unmapped key and inserts nothing.
 */
#include "core/map/key_mappings.h"

namespace tilvane {

std::optional<int32_t> KeyMappings::Find(uint8_t key) const {
    const auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace tilvane
