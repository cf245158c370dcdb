#include "platform/Pictures.h"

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

}  // namespace garden
