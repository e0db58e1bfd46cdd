#include "gba/gba_runner.h"

#include <cstdarg>
#include <fstream>

#include <mgba/core/core.h>
#include <mgba/core/log.h>

namespace tilvane::testing {

namespace {

void QuietLog(struct mLogger*, int, enum mLogLevel, const char*, va_list) {}

struct mLogger quietLogger = {QuietLog, nullptr};

}  // namespace

std::optional<GbaFrame> RunGbaRom(const std::string& romPath, int frames, std::string& error) {
    mLogSetDefaultLogger(&quietLogger);
    struct mCore* core = mCoreFind(romPath.c_str());
    if (!core) {
        error = "the emulator does not take " + romPath + " as a ROM";
        return std::nullopt;
    }
    if (!core->init(core)) {
        error = "the emulator core did not start";
        return std::nullopt;
    }
    unsigned width = 0;
    unsigned height = 0;
    core->desiredVideoDimensions(core, &width, &height);
    std::vector<color_t> buffer(static_cast<size_t>(width) * height);
    core->setVideoBuffer(core, buffer.data(), width);

    mCoreInitConfig(core, nullptr);
    core->opts.skipBios = true;
    core->opts.useBios = false;
    mCoreLoadConfig(core);

    std::optional<GbaFrame> result;
    if (!mCoreLoadFile(core, romPath.c_str())) {
        error = "the emulator could not load " + romPath;
    } else if (width != GbaFrame::kWidth || height != GbaFrame::kHeight) {
        error = "unexpected screen size";
    } else {
        core->reset(core);
        for (int i = 0; i < frames; ++i) core->runFrame(core);
        GbaFrame frame;
        frame.pixels.resize(buffer.size());
        for (size_t i = 0; i < buffer.size(); ++i) {
            // 32-bit colour with red in the low byte.
            const uint32_t c = buffer[i];
            frame.pixels[i] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                               static_cast<uint8_t>((c >> 16) & 0xFF)};
        }
        result = std::move(frame);
    }
    mCoreConfigDeinit(&core->config);
    core->deinit(core);
    return result;
}

bool WritePpm(const GbaFrame& frame, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << GbaFrame::kWidth << " " << GbaFrame::kHeight << "\n255\n";
    for (const auto& p : frame.pixels) out.put(static_cast<char>(p.red)).put(static_cast<char>(p.green)).put(static_cast<char>(p.blue));
    return static_cast<bool>(out);
}

}  // namespace tilvane::testing
