/*
 * Turns a draw list into pixels, and pixels into PNG bytes held in memory. Prepare queues a
 * frame's picture files for reading, repeated PrepareStep calls turn them into textures, and Draw
 * renders and copies out the result. These three share one cached renderer, so textures made while
 * preparing serve the drawing only if the frame size stays the same. Draw also works unprepared,
 * with the renderer then reading the files itself. EncodePng uses none of that state.
 */
#include "platform/sdl/SdlPictures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "platform/sdl/SdlRenderer.h"

namespace garden {

SdlPictures::SdlPictures() = default;
// Defined here because unique_ptr needs the complete SdlRenderer, which the header only declares.
SdlPictures::~SdlPictures() = default;

// A failed creation leaves renderer_ null, so the next call tries again even at the same size.
SdlRenderer* SdlPictures::RendererFor(int width, int height) {
    if (!renderer_ || width_ != width || height_ != height) {
        renderer_ = SdlRenderer::Offscreen(width, height);
        width_ = width;
        height_ = height;
        if (renderer_) renderer_->SetPictureLoader(&loader_);
    }
    return renderer_.get();
}

void SdlPictures::Prepare(const DrawList& frame) {
    // Without this check an empty frame would replace the kept renderer with nullptr and lose its
    // textures.
    if (frame.width <= 0 || frame.height <= 0) return;
    if (SdlRenderer* renderer = RendererFor(frame.width, frame.height)) renderer->ReadAhead(frame);
}

// True means call again: a step was done or the next file is still being read.
bool SdlPictures::PrepareStep() { return renderer_ && renderer_->TakeUpReadPicture(); }

std::optional<PixelImage> SdlPictures::Draw(const DrawList& frame, std::string& error) {
    SdlRenderer* renderer = RendererFor(frame.width, frame.height);
    if (!renderer) {
        error = "cannot make a " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                " picture: " + SDL_GetError();
        return std::nullopt;
    }
    renderer->Present(frame);
    return renderer->Capture();
}

bool SdlPictures::preparing() const { return loader_.busy(); }

int SdlPictures::picturesReadWhileDrawing() const { return renderer_ ? renderer_->picturesRead() : 0; }

namespace {

// An SDL stream that appends whatever is written to a byte vector.
size_t AppendToBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1);
    const auto* from = static_cast<const uint8_t*>(data);
    // The bytes belong to EncodePng; the stream only points at them.
    bytes->insert(bytes->end(), from, from + size * count);
    return count;
}

Sint64 NoSize(SDL_RWops*) { return -1; }
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

int CloseStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

std::vector<uint8_t> SdlPictures::EncodePng(const PixelImage& picture, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4) {
        error = "the picture's pixels do not match its size";
        return {};
    }
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!rgb) {
        error = std::string("cannot make the picture to encode: ") + SDL_GetError();
        return {};
    }
    SDL_LockSurface(rgb);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* from = picture.rgba.data() + size_t(y) * size_t(picture.width) * 4;
        // Rows are found by pitch, since SDL may pad them: three RGB pixels take 9 bytes, but the
        // row may take 12.
        uint8_t* to = static_cast<uint8_t*>(rgb->pixels) + size_t(y) * size_t(rgb->pitch);
        for (int x = 0; x < picture.width; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    SDL_UnlockSurface(rgb);

    std::vector<uint8_t> bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        SDL_FreeSurface(rgb);
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return {};
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = NoSize;
    stream->seek = NoSeek;
    stream->read = NoRead;
    stream->write = AppendToBytes;
    stream->close = CloseStream;
    stream->hidden.unknown.data1 = &bytes;
    // The 1 makes SDL_image close the stream, which frees it through CloseStream, so it must not
    // be touched afterwards.
    const bool saved = IMG_SavePNG_RW(rgb, stream, 1) == 0;
    SDL_FreeSurface(rgb);
    if (!saved || bytes.empty()) {
        error = std::string("cannot encode the picture as PNG: ") + IMG_GetError();
        return {};
    }
    return bytes;
}

}  // namespace garden
