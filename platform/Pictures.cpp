#include "platform/Pictures.h"

#include "platform/Files.h"

namespace garden {

std::optional<PixelImage> NoPictureMaker::Draw(const DrawList&, std::string& error) {
    error = "this build has no picture maker to draw the frame with";
    return std::nullopt;
}

std::vector<uint8_t> NoPictureMaker::EncodePng(const PixelImage&, std::string& error) {
    error = "this build has no PNG encoder";
    return {};
}

std::optional<PixelImage> CaptureDrawnFrame(Renderer& renderer, PictureMaker& maker, const DrawList& frame,
                                            std::string& error) {
    if (frame.width <= 0 || frame.height <= 0) {
        error = "no frame has been drawn yet";
        return std::nullopt;
    }
    // A renderer into another size (a letterboxed window) does not hold the
    // frame pixel for pixel: draw it again instead.
    if (auto kept = renderer.Capture(); kept && kept->width == frame.width && kept->height == frame.height)
        return kept;
    return maker.Draw(frame, error);
}

PngWrite::~PngWrite() { Wait(); }

void PngWrite::Wait() {
    if (worker_.joinable()) worker_.join();
}

void PngWrite::Run(PictureMaker& maker, const PixelImage& picture) {
    std::string error;
    const std::vector<uint8_t> png = maker.EncodePng(picture, error);
    if (png.empty())
        error_ = "cannot save " + file_.string() + ": " + (error.empty() ? "no pixels" : error);
    else if (FileError failed = WriteFileReplacing(file_, png))
        error_ = failed.message;
    done_.store(true, std::memory_order_release);
}

std::shared_ptr<PngWrite> StartPngWrite(PictureMaker& maker, std::shared_ptr<const PixelImage> picture,
                                        std::filesystem::path file) {
    auto write = std::make_shared<PngWrite>();
    write->file_ = std::move(file);
    if (!picture) {
        write->error_ = "cannot save " + write->file_.string() + ": no pixels";
        write->done_ = true;
        return write;
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    write->Run(maker, *picture);  // no threads: the frame of the press pays for it
#else
    // The thread holds the picture; `write` outlives it (its destructor joins).
    write->worker_ = std::thread([w = write.get(), &maker, picture = std::move(picture)] { w->Run(maker, *picture); });
#endif
    return write;
}

}  // namespace garden
