/*
 * Builds a C identifier from a sprite name in one pass, noting whether more than letter case had
 * to change.
 */
#include "codegen/sprite_identifier.h"

namespace tilvane {

SpriteIdentifier MakeSpriteIdentifier(std::string_view name) {
    SpriteIdentifier result;
    size_t start = name.find_first_not_of('_');
    // For "___" start becomes 3, so the identifier is empty and changed is set; substr would throw
    // on npos.
    if (start == std::string_view::npos) start = name.size();
    result.changed = start > 0;

    for (const char c : name.substr(start)) {
        // Upper-casing alone is not reported: "ball" gives BALL with changed still false.
        if (c >= 'a' && c <= 'z') {
            result.identifier.push_back(static_cast<char>(c - 'a' + 'A'));
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            result.identifier.push_back(c);
        } else if (c == ' ') {
            result.identifier.push_back('_');
            result.changed = true;
        } else {
            result.changed = true;
        }
    }

    // "#define 2ND 0" would not compile.
    if (!result.identifier.empty() && result.identifier[0] >= '0' && result.identifier[0] <= '9') {
        result.identifier.insert(result.identifier.begin(), '_');
        result.changed = true;
    }
    return result;
}

}  // namespace tilvane
