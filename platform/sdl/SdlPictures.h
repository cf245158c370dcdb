// The desktop's picture maker: frames drawn by SDL's software renderer (the
// same drawing as the window's) and PNG bytes written by SDL_image. Needs no
// display, so the headless runs and tests use it too.
#pragma once

#include <memory>

#include "platform/Pictures.h"

namespace garden {

class SdlRenderer;

class SdlPictures final : public PictureMaker {
public:
    SdlPictures();
    ~SdlPictures() override;
    std::optional<PixelImage> Draw(const DrawList& frame, std::string& error) override;
    std::vector<uint8_t> EncodePng(const PixelImage& picture, std::string& error) override;

private:
    // Kept from one capture to the next of the same size, with its pictures.
    std::unique_ptr<SdlRenderer> renderer_;
    int width_ = 0, height_ = 0;
};

}  // namespace garden
