/*
 * Wraps one mGBA core: Start() builds it in fixed steps and hands out a machine only when all of
 * them worked, and the other methods pass straight to the core. The core draws into buffer, which
 * Picture() exposes. The flags configured and romLoaded record how far Start() got, so the
 * destructor undoes just those steps.
 */
#include "preview/emulated_gba.h"

#include <mgba-util/vfs.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>

#include <cstdarg>

namespace tilvane {

namespace {

void QuietLog(struct mLogger*, int, enum mLogLevel, const char*, va_list) {}

struct mLogger quietLogger = {QuietLog, nullptr};

// The pixel buffer is uint32_t and is handed to the core as color_t, so the two sizes must match.
static_assert(sizeof(color_t) == sizeof(uint32_t), "the emulator is built with 32-bit colour");

}  // namespace

std::unique_ptr<EmulatedGba> EmulatedGba::Start(std::span<const uint8_t> rom, std::string& error) {
    mLogSetDefaultLogger(&quietLogger);
    std::unique_ptr<EmulatedGba> gba(new EmulatedGba);
    gba->core = mCoreCreate(mPLATFORM_GBA);
    if (!gba->core) {
        error = "the emulator has no GBA core";
        return nullptr;
    }
    struct mCore* core = gba->core;
    if (!core->init(core)) {
        error = "the emulator core did not start";
        // With a null core the destructor skips deinit(), which is for a core whose init()
        // succeeded.
        gba->core = nullptr;
        return nullptr;
    }
    unsigned width = 0;
    unsigned height = 0;
    core->desiredVideoDimensions(core, &width, &height);
    if (width != kWidth || height != kHeight) {
        error = "the emulator's screen is not 240 x 160";
        return nullptr;
    }
    gba->buffer.resize(static_cast<size_t>(width) * height);
    // The core keeps this pointer, so buffer must not be resized from here on; the last argument
    // is the row length in pixels.
    core->setVideoBuffer(core, reinterpret_cast<color_t*>(gba->buffer.data()), width);

    // No configuration file is read: the user's emulator settings (a BIOS
    // file, say) must not change what the preview shows.
    mCoreInitConfig(core, nullptr);
    gba->configured = true;
    core->opts.skipBios = true;
    core->opts.useBios = false;
    mCoreLoadConfig(core);

    struct VFile* file = VFileFromConstMemory(rom.data(), rom.size());
    if (!file || !core->loadROM(core, file)) {
        // A refused file is closed here, as romLoaded stays false and the destructor will not
        // unload it.
        if (file) file->close(file);
        error = "the emulator did not take the display program";
        return nullptr;
    }
    gba->romLoaded = true;
    core->reset(core);
    return gba;
}

EmulatedGba::~EmulatedGba() {
    if (!core) return;
    if (romLoaded) core->unloadROM(core);
    if (configured) mCoreConfigDeinit(&core->config);
    // Frees the core together with its config, so it must come last.
    core->deinit(core);
}

void EmulatedGba::RunFrame() {
    core->runFrame(core);
}

uint16_t EmulatedGba::Read16(uint32_t address) {
    return static_cast<uint16_t>(core->busRead16(core, address));
}

void EmulatedGba::Write16(uint32_t address, uint16_t value) {
    core->busWrite16(core, address, value);
}

}  // namespace tilvane
