// Pictures made from what the game drew: the frame as pixels, and pixels as
// PNG file bytes. The desktop side draws and encodes with SDL's software
// renderer and SDL_image (sdl/SdlPictures); the engine alone can do neither
// and says so, so a capture in a build without it fails with a reason.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Assets.h"
#include "platform/Renderer.h"

namespace garden {

class PictureMaker {
public:
    virtual ~PictureMaker() = default;
    // Begins making ready, away from the frame, what drawing `frame` (or one
    // much like it) will need, so that the Draw after costs about an ordinary
    // frame's drawing. Optional: a maker may do nothing here.
    virtual void Prepare(const DrawList& frame) { (void)frame; }
    // One small piece of what Prepare began that must run on the frame's
    // thread; true while more is to come, so a routine calls it once a frame
    // until it answers false. Optional.
    virtual bool PrepareStep() { return false; }
    // `frame` drawn into frame.width × frame.height pixels (alpha 255);
    // nullopt with `error` set on failure.
    virtual std::optional<PixelImage> Draw(const DrawList& frame, std::string& error) = 0;
    // The picture's red, green and blue as the bytes of a PNG file (8 bits a
    // channel, no alpha); empty with `error` set on failure.
    virtual std::vector<uint8_t> EncodePng(const PixelImage& picture, std::string& error) = 0;
};

// The engine alone: no drawing, no encoding.
class NoPictureMaker final : public PictureMaker {
public:
    std::optional<PixelImage> Draw(const DrawList&, std::string& error) override;
    std::vector<uint8_t> EncodePng(const PixelImage&, std::string& error) override;
};

// The frame as it was drawn: the renderer's own pixels when it keeps them
// (an offscreen renderer), else `frame` drawn again by `maker`. The picture
// always has the frame's size.
std::optional<PixelImage> CaptureDrawnFrame(Renderer& renderer, PictureMaker& maker, const DrawList& frame,
                                            std::string& error);

// One picture being encoded as PNG and written as a file (WriteFileReplacing)
// away from the frame. On the desktop the work runs on a thread of its own;
// a build without threads (the browser) does it at once in StartPngWrite, so
// callers that wait for done() work the same in both.
class PngWrite {
public:
    ~PngWrite();  // waits for the work
    // The file is written, or the write failed.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Blocks until done().
    void Wait();
    // Once done: "" when the file was written, else why not (naming the file).
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

private:
    friend std::shared_ptr<PngWrite> StartPngWrite(PictureMaker&, std::shared_ptr<const PixelImage>,
                                                   std::filesystem::path);
    void Run(PictureMaker& maker, const PixelImage& picture);

    std::filesystem::path file_;
    std::string error_;
    std::atomic<bool> done_{false};
    std::thread worker_;
};

// Starts encoding `picture` with `maker` and writing it as `file`. `maker`
// must outlive the write (the engine's does: scenes and their writes end first).
std::shared_ptr<PngWrite> StartPngWrite(PictureMaker& maker, std::shared_ptr<const PixelImage> picture,
                                        std::filesystem::path file);

}  // namespace garden
