// Puts draw lists on screen with SDL_Renderer: into a window (accelerated with
// vsync when the system has it, else software) or into an offscreen RGBA
// surface that tests and screenshots read back.
//
// The draw list is the game's drawn area in its own pixels; the target may
// have another size or aspect, so the frame is scaled to fit and centred with
// black bars.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <SDL2/SDL_render.h>

#include "platform/Markup.h"
#include "platform/Renderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PictureLoader.h"

typedef struct _TTF_Font TTF_Font;

namespace garden {

class SdlRenderer final : public Renderer {
public:
    // A renderer for `window` (not owned; it must outlive the renderer).
    // nullptr when SDL can make none.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync = true);
    // A software renderer drawing into a width × height RGBA surface; nullptr
    // when the size is not positive or SDL fails.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the frame and shows it (Submit, then Flip).
    void Present(const DrawList& frame) override;
    // Offscreen: the surface's pixels after the last frame. Window: nullopt.
    std::optional<PixelImage> Capture() override;
    // Measured with the font text is drawn with; the headless measure without one.
    Vec2 MeasureText(const std::string& text, float fontSize, bool bold) override;

    // Hands the frame to SDL without showing it. SDL queues the drawing and
    // runs it into the target on Flush, Flip or Capture.
    void Submit(const DrawList& frame);
    // Runs what SDL has queued into the target now (into OpenGL for a window).
    void Flush();
    // Shows what was submitted (the window's buffer swap; nothing offscreen).
    void Flip();
    // On (the default): runs of quads and meshes in a row on one texture and
    // clip go to SDL as one geometry call. Off: one call per item, the plain
    // form a batched frame must look exactly like.
    void SetBatching(bool on) { batching_ = on; }
    // On (the default): axis-aligned quads are cut to the clip before they go
    // to SDL, those wholly outside dropped, in renderers that draw triangles
    // (OpenGL, OpenGL ES). Off: every quad goes whole and the clip rectangle
    // alone holds it in (the same picture). SDL's software renderer draws an
    // upright quad as a blit of whole texels and clips it itself: it never cuts.
    void SetClipQuads(bool on) { clipQuads_ = on; }
    // On (the default): in SDL's OpenGL renderer, a run of at least
    // `fromQuads` quads and meshes on one picture goes to OpenGL as one
    // indexed draw from a vertex buffer of ours (four vertices a quad, SDL's
    // own vertex layout), after SDL has set every state for that picture and
    // clip. The frame's last run is drawn when SDL runs its queue (Flush,
    // Flip, ReadTarget), as SDL's own drawing is; an earlier one at once.
    // Off, elsewhere and for shorter runs: SDL draws the run (six vertices a
    // quad, from memory it copies each frame). The same pixels either way.
    void SetIndexedRuns(bool on, int fromQuads = kIndexedFromQuads) {
        indexedRuns_ = on;
        indexedFromQuads_ = fromQuads;
    }
    static constexpr int kIndexedFromQuads = 16;
    // Draw calls the last Submit made: calls into SDL that draw (geometry and
    // copies, one draw call each in SDL's OpenGL back ends); an indexed run
    // counts two (SDL's zero-area triangle that sets the state, then ours).
    int drawCalls() const { return drawCalls_; }
    // The target's pixels as they stand (a window's too, before Flip): what
    // was submitted, run into the target first.
    std::optional<PixelImage> ReadTarget();
    // Picture files are taken from `loader` (not owned; nullptr for none)
    // before they are read here.
    void SetPictureLoader(PictureLoader* loader) { loader_ = loader; }
    // Asks the loader to read the picture files drawing `frame` would read
    // that this renderer has not read yet, in the order they are drawn.
    void ReadAhead(const DrawList& frame);
    // Makes the texture of one picture the loader has read ahead (the copy
    // into the renderer's memory, which must happen on the thread that draws),
    // so that drawing finds it made; false once none is left to wait for.
    bool TakeUpReadPicture();
    // Picture files read by this renderer itself (not taken from the loader).
    int picturesRead() const { return picturesRead_; }
    // Offscreen: writes the last frame as a PNG. False on failure or for a window.
    bool SavePng(const std::filesystem::path& file) const;

    // The target's size in pixels and where the last frame's drawn area sat in it.
    const Letterbox& letterbox() const { return box_; }
    // SDL's name for the renderer in use ("opengl", "software", ...).
    std::string name() const;
    bool vsync() const { return vsync_; }

private:
    SdlRenderer();

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        std::weak_ptr<const PixelImage> pixels;  // for pictures made at run time
    };
    struct TextKey {
        std::string text;
        int size = 0;
        bool bold = false;
        int width = 0;   // the rectangle's width in target pixels: longer text wraps
        int align = 0;   // wrapped lines: 0 left, 1 centre, 2 right
        bool italic = false;
        // Member by member (the web build's library has no <=> for strings).
        bool operator<(const TextKey& o) const {
            return std::tie(text, size, bold, width, align, italic) < std::tie(o.text, o.size, o.bold, o.width, o.align, o.italic);
        }
    };

    void DrawQuad(const DrawItem& item);
    void DrawText(const DrawItem& item);
    // A label with mark-up: its runs side by side on lines broken at '\n' (not wrapped).
    void DrawMarkupText(const DrawItem& item, const std::vector<TextRun>& runs, int column, int row);
    void DrawMesh(const DrawItem& item);
    // A tint as SDL's vertex colour bytes.
    SDL_Color VertexColor(const Color& c);
    // The item's clip in target pixels (the drawn area at most); false when nothing of it shows.
    bool ClipOf(const DrawItem& item, SDL_Rect& clip) const;
    // Quads and meshes in a row on one texture and clip go to SDL as one geometry call.
    void Batch(SDL_Texture* texture);
    void FlushBatch();
    // Quads and meshes in a row on one texture and clip go to SDL as one
    // geometry call, or as an indexed run; `last`: the frame's last batch.
    void FlushBatch(bool last);
    // The indexed path for the batch: SDL's state for it queued, the run drawn
    // now or, for the frame's last, kept for DrawPendingRun. False when the
    // path is not to be had here.
    bool QueueIndexedRun(bool last);
    // Runs SDL's queue into OpenGL and draws the run kept for then, if any.
    void DrawPendingRun();
    void DrawIndexed(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    struct IndexedPath;  // OpenGL entry points and buffers
    Vec2 ToTarget(Vec2 p) const;
    // The picture's texture for drawing it `drawnWidth` × `drawnHeight` target pixels large.
    Texture* SpriteTexture(const Sprite& sprite, float drawnWidth, float drawnHeight);
    // The picture drawn last, drawn again: its texture without a lookup, when
    // that texture does not hang on the drawn size (SVGs do); else nullptr.
    Texture* RepeatedPicture(const Sprite& sprite);
    SDL_Texture* PlaceholderTexture(Texture& t);
    Texture* LookUpSpriteTexture(const Sprite& sprite, float drawnWidth, float drawnHeight);
    // The texture cache's key and the file behind it, for drawing the picture that large.
    using SpriteKey = std::tuple<const Sprite*, std::string, int>;
    static SpriteKey KeyOf(const Sprite& sprite, float drawnWidth, float drawnHeight, PictureFile* file = nullptr);
    // `t` made from a picture file's pixels, which it frees.
    void FileTexture(Texture& t, SDL_Surface* surface);
    TTF_Font* Font(int pixels, bool bold);
    Texture* TextTexture(const TextKey& key);
    void ForgetUnused();
    // Logs a failure about `what` the first time only (pictures are asked for every frame).
    void ReportOnce(const std::string& what, const std::string& error);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only (owned)
    SDL_Window* window_ = nullptr;    // window only (not owned)
    bool vsync_ = false;
    bool ttf_ = false;
    Letterbox box_;
    float scale_ = 1;  // box_.scale() for the frame being drawn
    uint64_t frame_ = 0;
    std::map<SpriteKey, Texture> sprites_;
    PictureLoader* loader_ = nullptr;
    std::vector<std::pair<SpriteKey, PictureFile>> readAhead_;  // asked of the loader, not yet taken up
    bool targetTouched_ = false;  // the target's memory has been written once
    int picturesRead_ = 0;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<TextKey, Texture> texts_;
    std::set<std::string> reported_;
    SDL_Rect areaClip_{};  // the frame's drawn area in target pixels
    SDL_Rect currentClip_{};
    struct LastPicture {
        const Sprite* sprite = nullptr;
        const PixelImage* pixels = nullptr;
        bool svg = false;
        int bucket = 0;
        Texture* texture = nullptr;
    } last_;  // the picture drawn last; cleared whenever textures are let go
    bool batching_ = true;
    bool clipQuads_ = true;
    bool software_ = false;  // SDL's software renderer
    int drawCalls_ = 0;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    bool indexedRuns_ = true;
    int indexedFromQuads_ = kIndexedFromQuads;
    bool indexedTried_ = false;
    std::unique_ptr<IndexedPath> indexed_;  // set up at the first long run, when it is to be had
    bool runPending_ = false;               // the frame's last run waits for SDL's queue to run
    SDL_Texture* pendingTexture_ = nullptr;
    std::vector<SDL_Vertex> pendingVertices_;
    std::vector<int> pendingIndices_;
    Color lastTint_{1, 1, 1, 1};
    SDL_Color lastTintBytes_{255, 255, 255, 255};
};

// The font files text is drawn with: the game's font when it is installed,
// else DejaVu Sans; empty when neither is found.
std::filesystem::path FindFontFile(bool bold);

}  // namespace garden
