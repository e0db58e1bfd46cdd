# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DFUNCTION=NAME -P embed_bytes.cmake: writes a C++ file
# whose function tilvane::NAME() gives the bytes of INPUT, for a file built into a program.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR count "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.part"
    "// Made by cmake/embed_bytes.cmake from ${INPUT}.\n"
    "#include <cstdint>\n#include <span>\n\nnamespace tilvane {\n\nnamespace {\n"
    "constexpr uint8_t kBytes[${count}] = {\n    ${bytes}\n};\n}  // namespace\n\n"
    "std::span<const uint8_t> ${FUNCTION}() { return kBytes; }\n\n}  // namespace tilvane\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
