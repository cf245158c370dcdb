// Pictures made from what the game drew: the frame as pixels, and pixels as
// PNG file bytes. The desktop side draws and encodes with SDL's software
// renderer and SDL_image (sdl/SdlPictures); the engine alone can do neither
// and says so, so a capture in a build without it fails with a reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Renderer.h"

namespace garden {

class PictureMaker {
public:
    virtual ~PictureMaker() = default;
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

}  // namespace garden
