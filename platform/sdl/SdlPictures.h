// The desktop's picture maker: frames drawn by SDL's software renderer (the
// same drawing as the window's) and PNG bytes written by SDL_image. Needs no
// display, so the headless runs and tests use it too. The picture files a
// frame needs are read ahead on a thread of their own when it is prepared, so
// a capture costs the frame about one ordinary drawing.
#pragma once

#include <memory>

#include "platform/Pictures.h"
#include "platform/sdl/PictureLoader.h"

namespace garden {

class SdlRenderer;

class SdlPictures final : public PictureMaker {
public:
    SdlPictures();
    ~SdlPictures() override;
    void Prepare(const DrawList& frame) override;
    bool PrepareStep() override;
    std::optional<PixelImage> Draw(const DrawList& frame, std::string& error) override;
    std::vector<uint8_t> EncodePng(const PixelImage& picture, std::string& error) override;

    // Picture files asked for by Prepare are still being read.
    bool preparing() const;
    // Picture files the drawing itself had to read (not read ahead), since
    // the last change of size.
    int picturesReadWhileDrawing() const;

private:
    // The offscreen renderer of that size (made again for another size); nullptr when SDL fails.
    SdlRenderer* RendererFor(int width, int height);

    PictureLoader loader_;  // outlives the renderer, which takes from it
    // Kept from one capture to the next of the same size, with its pictures.
    std::unique_ptr<SdlRenderer> renderer_;
    int width_ = 0, height_ = 0;
};

}  // namespace garden
