/*
 * Runs a GBA ROM in mGBA and hands back what its screen shows. Open finds and starts the core,
 * gives it the session's buffer to draw into and resets it; RunFrames then redraws that buffer,
 * and Frame copies it out as 8-bit components. Read16 and Write16 reach the same core, so a caller
 * can step, look and write in turn. RunGbaRom takes the whole path once.
 */
#include "gba/gba_runner.h"

#include <cstdarg>
#include <fstream>

#include <mgba/core/core.h>
#include <mgba/core/log.h>

namespace tilvane::testing {

namespace {

void QuietLog(struct mLogger*, int, enum mLogLevel, const char*, va_list) {}

struct mLogger quietLogger = {QuietLog, nullptr};

// Open passes a uint32_t buffer off as color_t, which holds only while both have the same size.
static_assert(sizeof(color_t) == sizeof(uint32_t), "the emulator is built with 32-bit colour");

}  // namespace

std::unique_ptr<GbaSession> GbaSession::Open(const std::string& romPath, std::string& error) {
    mLogSetDefaultLogger(&quietLogger);
    std::unique_ptr<GbaSession> session(new GbaSession);
    session->core = mCoreFind(romPath.c_str());
    if (!session->core) {
        error = "the emulator does not take " + romPath + " as a ROM";
        return nullptr;
    }
    struct mCore* core = session->core;
    if (!core->init(core)) {
        error = "the emulator core did not start";
        // The destructor deinitialises any core it finds, so one that did not start is taken away
        // from it.
        session->core = nullptr;
        return nullptr;
    }
    unsigned width = 0;
    unsigned height = 0;
    core->desiredVideoDimensions(core, &width, &height);
    session->buffer.resize(static_cast<size_t>(width) * height);
    // The core keeps this pointer and draws through it, so buffer must not be resized from here
    // on. The last argument is the row stride in pixels.
    core->setVideoBuffer(core, reinterpret_cast<color_t*>(session->buffer.data()), width);

    mCoreInitConfig(core, nullptr);
    session->configured = true;
    // mCoreLoadConfig passes these options on, so they are set before it.
    core->opts.skipBios = true;
    core->opts.useBios = false;
    mCoreLoadConfig(core);

    if (!mCoreLoadFile(core, romPath.c_str())) {
        error = "the emulator could not load " + romPath;
        return nullptr;
    }
    if (width != GbaFrame::kWidth || height != GbaFrame::kHeight) {
        error = "unexpected screen size";
        return nullptr;
    }
    core->reset(core);
    return session;
}

GbaSession::~GbaSession() {
    if (!core) return;
    // The configuration lies inside the core, which deinit frees, so it goes first.
    if (configured) mCoreConfigDeinit(&core->config);
    core->deinit(core);
}

void GbaSession::RunFrames(int count) {
    for (int i = 0; i < count; ++i) core->runFrame(core);
}

GbaFrame GbaSession::Frame() const {
    GbaFrame frame;
    frame.pixels.resize(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        // 32-bit colour with red in the low byte.
        const uint32_t c = buffer[i];
        // For example, 0x00F81008 gives red 0x08, green 0x10 and blue 0xF8; the top byte is
        // dropped.
        frame.pixels[i] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                           static_cast<uint8_t>((c >> 16) & 0xFF)};
    }
    return frame;
}

uint16_t GbaSession::Read16(uint32_t address) {
    return static_cast<uint16_t>(core->busRead16(core, address));
}

void GbaSession::Write16(uint32_t address, uint16_t value) {
    core->busWrite16(core, address, value);
}

std::optional<GbaFrame> RunGbaRom(const std::string& romPath, int frames, std::string& error) {
    const auto session = GbaSession::Open(romPath, error);
    if (!session) return std::nullopt;
    session->RunFrames(frames);
    return session->Frame();
}

bool WritePpm(const GbaFrame& frame, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << GbaFrame::kWidth << " " << GbaFrame::kHeight << "\n255\n";
    for (const auto& p : frame.pixels) out.put(static_cast<char>(p.red)).put(static_cast<char>(p.green)).put(static_cast<char>(p.blue));
    return static_cast<bool>(out);
}

}  // namespace tilvane::testing
