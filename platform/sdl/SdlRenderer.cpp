// Sections: making a renderer; the frame; quads, text and meshes; pictures;
// fonts; capture.
#include "platform/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/Log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if !defined(__EMSCRIPTEN__)
#include <SDL2/SDL_opengl.h>
#define GARDEN_INDEXED_RUNS 1  // the desktop's OpenGL; the page draws through SDL alone
#endif

namespace garden {

namespace {

// Textures not drawn for this many frames are let go.
constexpr uint64_t kForgetAfterFrames = 300;
// Pictures drawn larger than this are drawn from a texture this large.
constexpr int kMaxTextureSide = 4096;

// Clamps before scaling, so that values above 1 or below 0 do not wrap round: 1.2 gives 255, and
// 0.5 gives 128.
Uint8 Byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// SVG pictures are rasterised at their drawn size, rounded up to a quarter
// octave so that a growing picture does not make a texture every frame.
int SizeBucket(float pixels) {
    // 100 pixels: log2 is 6.644, times 4 is 26.6, so k is 27 and the side 2^6.75, rounded up to
    // 108. A size of 105 lands there too; 110 goes on to 128. The 1e-4 keeps float error from
    // pushing an exact step such as 64 to the next.
    const float p = std::clamp(pixels, 1.0f, float(kMaxTextureSide));
    const int k = int(std::ceil(4.0f * std::log2(p) - 1e-4f));
    return std::min(kMaxTextureSide, int(std::ceil(std::exp2(float(k) / 4.0f))));
}

// A mesh's picture's drawn size: each triangle's span over its part of the
// picture, the largest of them (a particle batch spans the screen, but each
// quad is one whole picture at its own size).
Vec2 MeshPictureSize(const DrawItem& item, size_t n) {
    float w = 0, h = 0;
    for (size_t t = 0; t < n; t += 3) {
        // The bounds start inside out, so the first vertex of the triangle sets them all. `n` must
        // be a multiple of 3, because the inner loop reads three vertices at a time.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
        for (size_t i = t; i < t + 3; ++i) {
            const DrawVertex& d = item.vertices[i];
            x0 = std::min(x0, d.position.x), x1 = std::max(x1, d.position.x);
            y0 = std::min(y0, d.position.y), y1 = std::max(y1, d.position.y);
            u0 = std::min(u0, d.uv.x), u1 = std::max(u1, d.uv.x);
            v0 = std::min(v0, d.uv.y), v1 = std::max(v1, d.uv.y);
        }
        // A triangle 100 pixels wide whose u runs from 0 to 0.25 shows a quarter of the picture,
        // so the whole is 400 wide. When u hardly changes the division would blow up, and the
        // triangle's own span is taken.
        w = std::max(w, u1 - u0 > 1e-3f ? (x1 - x0) / (u1 - u0) : x1 - x0);
        h = std::max(h, v1 - v0 > 1e-3f ? (y1 - y0) / (v1 - v0) : y1 - y0);
    }
    return {w, h};
}

// How large a quad's or a mesh's picture is drawn, in target pixels.
Vec2 DrawnPictureSize(const DrawItem& item, float scale) {
    if (item.type == DrawItem::Type::Mesh) return MeshPictureSize(item, item.vertices.size() / 3 * 3) * scale;
    return {Distance(item.corners[0], item.corners[1]) * scale, Distance(item.corners[0], item.corners[3]) * scale};
}

SDL_Rect RoundRect(float x, float y, float w, float h) {
    // Rounds the edges, not the size, so rectangles that touch still touch afterwards: x 0.4 and w
    // 10.3 end at 10.7, giving 0 to 11, and a neighbour starting at 10.7 starts at 11.
    const int x0 = int(std::lround(x)), y0 = int(std::lround(y));
    return {x0, y0, int(std::lround(x + w)) - x0, int(std::lround(y + h)) - y0};
}

}  // namespace

// ---------------------------------------------------------------- making a renderer

SdlRenderer::SdlRenderer() = default;

// The OpenGL driver (Mesa's, at least) allocates and frees a large vertex
// buffer on every flush; by default the C library hands the freed top of the
// heap back to the system each time and takes it again on the next frame, page
// by zeroed page, which cost as much as the driver's own work. Memory freed is
// kept for reuse instead, and large blocks come from the heap, not each from
// its own mapping.
namespace {
void KeepFreedMemory() {
#if defined(__GLIBC__)
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);  // glibc's largest
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    (void)done;
#endif
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    KeepFreedMemory();
    const Uint32 flags = Uint32(SDL_RENDERER_ACCELERATED) | (vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return nullptr;
    std::unique_ptr<SdlRenderer> out(new SdlRenderer);
    out->renderer_ = r;
    out->window_ = window;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        out->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        out->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    out->ttf_ = TTF_Init() == 0;
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer);
    out->renderer_ = r;
    out->surface_ = surface;
    out->software_ = true;
    out->ttf_ = TTF_Init() == 0;
    return out;
}

// The order matters. Textures go before the renderer, because destroying a renderer frees its
// textures and would leave these pointers dangling; the surface goes after the renderer that draws
// into it; fonts are closed before SDL_ttf is shut down.
SdlRenderer::~SdlRenderer() {
    for (auto& [key, t] : sprites_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttf_) TTF_Quit();
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

// Keyed on `what` alone, so a problem that recurs in each frame is logged once in the renderer's
// life, even if its error text changes.
void SdlRenderer::ReportOnce(const std::string& what, const std::string& error) {
    if (!reported_.insert(what).second) return;
    const std::string line = "renderer: " + what + ": " + error;
    LogError(line);
}

// ---------------------------------------------------------------- the frame

void SdlRenderer::Present(const DrawList& frame) {
    Submit(frame);
    Flip();
}

void SdlRenderer::Submit(const DrawList& frame) {
    DrawPendingRun();  // a frame submitted and never shown
    ++frame_;
    drawCalls_ = 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = FitLetterbox(w, h, frame.width > 0 ? frame.width : w, frame.height > 0 ? frame.height : h);
    scale_ = box_.scale();

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, Byte(frame.clear.r), Byte(frame.clear.g), Byte(frame.clear.b), 255);
    const SDL_FRect area{box_.area.x, box_.area.y, box_.area.w, box_.area.h};
    SDL_RenderFillRectF(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    areaClip_ = RoundRect(box_.area.x, box_.area.y, box_.area.w, box_.area.h);
    currentClip_ = {0, 0, -1, -1};
    for (const DrawItem& item : frame.items) {
        if (item.color.a <= 0) continue;
        SDL_Rect clip;
        if (!ClipOf(item, clip)) continue;
        if (!SDL_RectEquals(&clip, &currentClip_)) {
            FlushBatch();
            SDL_RenderSetClipRect(renderer_, &clip);
            currentClip_ = clip;
        }
        switch (item.type) {
            case DrawItem::Type::Quad: DrawQuad(item); break;
            case DrawItem::Type::Text: DrawText(item); break;
            case DrawItem::Type::Mesh: DrawMesh(item); break;
        }
    }
    FlushBatch(true);
    // A kept run must be the last thing queued (its state is SDL's for the
    // zero-area triangle); the next Submit clears the clip before it draws.
    if (!runPending_) SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 60 == 0) ForgetUnused();
}

void SdlRenderer::Flush() {
    SDL_RenderFlush(renderer_);
    DrawPendingRun();
}

void SdlRenderer::Flip() {
    DrawPendingRun();
    SDL_RenderPresent(renderer_);
}

Vec2 SdlRenderer::ToTarget(Vec2 p) const {
    const float s = scale_;
    return {box_.area.x + p.x * s, box_.area.y + p.y * s};
}

bool SdlRenderer::ClipOf(const DrawItem& item, SDL_Rect& clip) const {
    // Nothing spills into the bars; a clipped item also stays in its clip.
    clip = areaClip_;
    if (item.hasClip) {
        const Vec2 tl = ToTarget({item.clip.x, item.clip.y});
        const float s = scale_;
        const SDL_Rect own = RoundRect(tl.x, tl.y, item.clip.w * s, item.clip.h * s);
        SDL_Rect both;
        if (!SDL_IntersectRect(&clip, &own, &both)) return false;
        clip = both;
    }
    return clip.w > 0 && clip.h > 0;
}

// Call before adding vertices, and take the base index after it: a change of texture empties the
// batch, and indices count from its start. A null texture means plain colour. With batching_ false
// each item is sent by itself.
void SdlRenderer::Batch(SDL_Texture* texture) {
    if (texture != batchTexture_ || !batching_) FlushBatch();
    batchTexture_ = texture;
}

void SdlRenderer::FlushBatch() { FlushBatch(false); }

void SdlRenderer::FlushBatch(bool last) {
    if (!batchVertices_.empty() && !QueueIndexedRun(last)) {
        ++drawCalls_;
        SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), int(batchVertices_.size()),
                           batchIndices_.data(), int(batchIndices_.size()));
    }
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

// ---------------------------------------------------------------- indexed runs

// SDL's OpenGL renderer draws a run as unindexed triangles from client memory
// (six vertices a quad, copied by the driver at each draw). A long run of one
// picture is drawn here instead: SDL first draws a zero-area triangle on the
// picture, which sets its shader, texture, blending and clip and runs into
// OpenGL at once; then the run's vertices, in SDL's own layout (SDL_Vertex is
// position, colour bytes, texture coordinates, as its OpenGL renderer lays
// them out), go into a buffer of ours and one indexed draw. SDL disables its
// vertex arrays after each flush and sets its pointers before each draw, so
// what is touched here is put back: the arrays off, no buffer bound, the
// current colour as it was.
struct SdlRenderer::IndexedPath {
#if GARDEN_INDEXED_RUNS
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    void(APIENTRY* EnableClientState)(GLenum) = nullptr;
    void(APIENTRY* DisableClientState)(GLenum) = nullptr;
    void(APIENTRY* VertexPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
    void(APIENTRY* ColorPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
    void(APIENTRY* TexCoordPointer)(GLint, GLenum, GLsizei, const void*) = nullptr;
    void(APIENTRY* DrawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;
    void(APIENTRY* GetFloatv)(GLenum, GLfloat*) = nullptr;
    void(APIENTRY* Color4f)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    GLuint buffers[2] = {0, 0};  // vertices, indices; they go with SDL's context
    std::vector<uint16_t> shortIndices;
    std::vector<SDL_Vertex> scaled;  // texture coordinates scaled as SDL scales them, where it does

    template <class F> static bool Load(F& f, const char* name) {
        f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return f != nullptr;
    }
    bool LoadAll() {
        return Load(GenBuffers, "glGenBuffers") && Load(BindBuffer, "glBindBuffer") &&
               Load(BufferData, "glBufferData") && Load(EnableClientState, "glEnableClientState") &&
               Load(DisableClientState, "glDisableClientState") && Load(VertexPointer, "glVertexPointer") &&
               Load(ColorPointer, "glColorPointer") && Load(TexCoordPointer, "glTexCoordPointer") &&
               Load(DrawElements, "glDrawElements") && Load(GetFloatv, "glGetFloatv") && Load(Color4f, "glColor4f");
    }
#endif
};

bool SdlRenderer::QueueIndexedRun(bool last) {
    if (!indexedRuns_ || !batchTexture_ || batchVertices_.size() < size_t(indexedFromQuads_) * 4) return false;
#if GARDEN_INDEXED_RUNS
    if (!indexedTried_) {
        indexedTried_ = true;
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        if (!window_ || software_ || name() != "opengl" || sx != 1 || sy != 1) return false;
        SDL_RenderFlush(renderer_);  // SDL's context is current from here on
        if (!SDL_GL_ExtensionSupported("GL_ARB_vertex_buffer_object")) return false;
        auto path = std::make_unique<IndexedPath>();
        if (!path->LoadAll()) return false;
        path->GenBuffers(2, path->buffers);
        indexed_ = std::move(path);
    }
    if (!indexed_ || SDL_GetRenderTarget(renderer_)) return false;
    const SDL_Vertex corner[3] = {batchVertices_[0], batchVertices_[0], batchVertices_[0]};
    if (SDL_RenderGeometry(renderer_, batchTexture_, corner, 3, nullptr, 0) != 0) return false;
    drawCalls_ += 2;
    pendingVertices_.swap(batchVertices_);
    pendingIndices_.swap(batchIndices_);
    pendingTexture_ = batchTexture_;
    runPending_ = true;
    if (!last) {
        SDL_RenderFlush(renderer_);
        DrawPendingRun();
    }
    return true;
#else
    (void)last;
    indexedTried_ = true;  // never to be had in the page
    return false;
#endif
}

void SdlRenderer::DrawPendingRun() {
    if (!runPending_) return;
    runPending_ = false;
    // The zero-area triangle is the last thing SDL has queued: running the
    // queue leaves OpenGL in its state for the run.
    SDL_RenderFlush(renderer_);
    DrawIndexed(pendingTexture_, pendingVertices_, pendingIndices_);
    pendingVertices_.clear();
    pendingIndices_.clear();
}

void SdlRenderer::DrawIndexed(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                              const std::vector<int>& indices) {
#if GARDEN_INDEXED_RUNS
    IndexedPath& gl = *indexed_;
    // The texture is bound now; this also gives SDL's scale of its
    // coordinates (1 where textures may have any size).
    float texW = 1, texH = 1;
    SDL_GL_BindTexture(texture, &texW, &texH);
    const SDL_Vertex* data = vertices.data();
    if (texW != 1 || texH != 1) {
        gl.scaled.assign(vertices.begin(), vertices.end());
        for (SDL_Vertex& v : gl.scaled) v.tex_coord = {v.tex_coord.x * texW, v.tex_coord.y * texH};
        data = gl.scaled.data();
    }
    GLfloat colour[4];
    gl.GetFloatv(GL_CURRENT_COLOR, colour);
    gl.BindBuffer(GL_ARRAY_BUFFER, gl.buffers[0]);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SDL_Vertex)), data, GL_STREAM_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.buffers[1]);
    GLenum indexType = GL_UNSIGNED_INT;
    if (vertices.size() <= 65536) {
        gl.shortIndices.assign(indices.begin(), indices.end());
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(gl.shortIndices.size() * sizeof(uint16_t)),
                      gl.shortIndices.data(), GL_STREAM_DRAW);
        indexType = GL_UNSIGNED_SHORT;
    } else {
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(int)), indices.data(), GL_STREAM_DRAW);
    }
    constexpr GLsizei kStride = sizeof(SDL_Vertex);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.VertexPointer(2, GL_FLOAT, kStride, reinterpret_cast<const void*>(offsetof(SDL_Vertex, position)));
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, kStride, reinterpret_cast<const void*>(offsetof(SDL_Vertex, color)));
    gl.TexCoordPointer(2, GL_FLOAT, kStride, reinterpret_cast<const void*>(offsetof(SDL_Vertex, tex_coord)));
    gl.DrawElements(GL_TRIANGLES, GLsizei(indices.size()), indexType, nullptr);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.Color4f(colour[0], colour[1], colour[2], colour[3]);
#else
    (void)texture;
    (void)vertices;
    (void)indices;
#endif
}

// ---------------------------------------------------------------- quads, text and meshes

// Pictures are tinted through the vertex colours: SDL multiplies them with the
// texels in every backend, while the software one skips a texture's colour
// modulation for geometry.
//
// An axis-aligned quad is cut to the current clip (the drawn area and the
// item's own clip) before it is queued, its UVs cut to match, and dropped when
// nothing of it is inside: OpenGL then never clips a batch's triangles, which
// in a software driver is far slower than the cut here. Rotated quads go as
// they are; the clip rectangle still holds them in.
void SdlRenderer::DrawQuad(const DrawItem& item) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4];
    v[0].tex_coord = {0, 0}, v[1].tex_coord = {1, 0}, v[2].tex_coord = {1, 1}, v[3].tex_coord = {0, 1};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = ToTarget(item.corners[i]);
        v[i].position = {p.x, p.y};
    }
    const bool axisAligned = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                             v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
    if (clipQuads_ && !software_ && axisAligned) {
        const float left = v[0].position.x, right = v[1].position.x;
        const float top = v[0].position.y, bottom = v[3].position.y;
        const float x0 = float(currentClip_.x), x1 = float(currentClip_.x + currentClip_.w);
        const float y0 = float(currentClip_.y), y1 = float(currentClip_.y + currentClip_.h);
        if (std::max(left, right) <= x0 || std::min(left, right) >= x1 || std::max(top, bottom) <= y0 ||
            std::min(top, bottom) >= y1)
            return;
        const bool insideX = std::min(left, right) >= x0 && std::max(left, right) <= x1;
        const bool insideY = std::min(top, bottom) >= y0 && std::max(top, bottom) <= y1;
        if (!insideX || !insideY) {
            // The cut corners and the UVs at them (u runs left to right over
            // the picture, v top to bottom, mirrored quads included).
            for (SDL_Vertex& c : v) {
                const float x = std::clamp(c.position.x, x0, x1), y = std::clamp(c.position.y, y0, y1);
                if (!insideX) c.tex_coord.x = (x - left) / (right - left), c.position.x = x;
                if (!insideY) c.tex_coord.y = (y - top) / (bottom - top), c.position.y = y;
            }
        }
    }
    SDL_Texture* texture = nullptr;
    if (item.sprite) {
        const float s = scale_;
        Texture* t = RepeatedPicture(*item.sprite);
        if (!t) {
            const Vec2 size = DrawnPictureSize(item, s);
            t = SpriteTexture(*item.sprite, size.x, size.y);
        }
        if (!t) return;
        texture = t->texture;
    }
    Batch(texture);
    const SDL_Color color = VertexColor(item.color);
    const size_t base = batchVertices_.size();
    batchVertices_.resize(base + 4);
    batchIndices_.resize(batchIndices_.size() + 6);
    SDL_Vertex* out = &batchVertices_[base];
    for (int i = 0; i < 4; ++i) {
        out[i] = v[i];
        out[i].color = color;
    }
    int* index = &batchIndices_[batchIndices_.size() - 6];
    for (int i = 0; i < 6; ++i) index[i] = int(base) + kIndices[i];
}

SDL_Color SdlRenderer::VertexColor(const Color& c) {
    // Runs of one tint (most sprites are untinted) skip the four roundings.
    if (c.r != lastTint_.r || c.g != lastTint_.g || c.b != lastTint_.b || c.a != lastTint_.a) {
        lastTint_ = c;
        lastTintBytes_ = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
    return lastTintBytes_;
}

void SdlRenderer::DrawMesh(const DrawItem& item) {
    const size_t n = item.vertices.size() / 3 * 3;
    if (n == 0) return;
    SDL_Texture* texture = nullptr;
    const SDL_Color color = VertexColor(item.color);
    if (item.sprite) {
        Texture* t = RepeatedPicture(*item.sprite);
        if (!t) {
            const Vec2 size = DrawnPictureSize(item, scale_);
            t = SpriteTexture(*item.sprite, size.x, size.y);
        }
        if (!t) return;
        texture = t->texture;
    }
    Batch(texture);
    const int base = int(batchVertices_.size());
    const bool tinted = item.vertexColors.size() >= n;
    for (size_t i = 0; i < n; ++i) {
        const DrawVertex& d = item.vertices[i];
        const Vec2 p = ToTarget(d.position);
        SDL_Color c = color;
        if (tinted) {
            const Color& t = item.vertexColors[i];
            c = SDL_Color{Byte(item.color.r * t.r), Byte(item.color.g * t.g), Byte(item.color.b * t.b), Byte(item.color.a * t.a)};
        }
        batchVertices_.push_back({{p.x, p.y}, c, {d.uv.x, d.uv.y}});
        batchIndices_.push_back(base + int(i));
    }
}

void SdlRenderer::DrawText(const DrawItem& item) {
    if (item.text.empty() || item.fontSize <= 0) return;
    const float s = scale_;
    const Vec2 tl = ToTarget({item.screenRect.x, item.screenRect.y});
    const float rw = item.screenRect.w * s, rh = item.screenRect.h * s;
    TextKey key;
    key.text = item.text;
    key.size = std::clamp(int(std::lround(item.fontSize * s)), 1, 512);
    key.bold = item.bold;
    if (!Font(key.size, key.bold)) return;

    int column = 0, row = 0;  // 0 left/upper, 1 centre/middle, 2 right/lower
    switch (item.anchor) {
        case TextAnchor::UpperLeft: column = 0, row = 0; break;
        case TextAnchor::UpperCenter: column = 1, row = 0; break;
        case TextAnchor::UpperRight: column = 2, row = 0; break;
        case TextAnchor::MiddleLeft: column = 0, row = 1; break;
        case TextAnchor::MiddleCenter: column = 1, row = 1; break;
        case TextAnchor::MiddleRight: column = 2, row = 1; break;
        case TextAnchor::LowerLeft: column = 0, row = 2; break;
        case TextAnchor::LowerCenter: column = 1, row = 2; break;
        case TextAnchor::LowerRight: column = 2, row = 2; break;
    }
    key.align = column;
    key.width = std::max(1, int(rw));
    if (item.text.find('<') != std::string::npos) {
        if (auto runs = ParseMarkup(item.text); runs.size() > 1 || (runs.size() == 1 && !(runs[0].style == TextStyle{})))
            return DrawMarkupText(item, runs, column, row);
    }

    Texture* t = TextTexture(key);
    if (!t) return;
    FlushBatch();
    SDL_SetTextureColorMod(t->texture, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
    SDL_SetTextureAlphaMod(t->texture, Byte(item.color.a));
    const float x = tl.x + (rw - float(t->width)) * float(column) / 2.0f;
    const float y = tl.y + (rh - float(t->height)) * float(row) / 2.0f;
    const SDL_FRect dst{std::round(x), std::round(y), float(t->width), float(t->height)};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
    ++drawCalls_;
}

void SdlRenderer::DrawMarkupText(const DrawItem& item, const std::vector<TextRun>& runs, int column, int row) {
    struct Piece {
        Texture* texture;
        int ascent;
        Color color;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, height = 0, ascent = 0;
    };
    const float s = scale_;
    std::vector<Line> lines(1);
    for (const TextRun& run : runs) {
        TextKey key;
        key.size = std::clamp(int(std::lround(item.fontSize * s * float(run.style.sizePercent) / 100)), 1, 512);
        key.bold = item.bold || run.style.bold;
        key.italic = run.style.italic;
        key.width = 1 << 20;  // runs are laid side by side, never wrapped
        TTF_Font* font = Font(key.size, key.bold);
        if (!font) return;
        Color color = run.style.color.value_or(item.color);
        color.a *= item.color.a;
        for (size_t start = 0;;) {
            const size_t end = run.text.find('\n', start);
            key.text = run.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!key.text.empty()) {
                if (Texture* t = TextTexture(key)) {
                    Line& line = lines.back();
                    line.pieces.push_back({t, TTF_FontAscent(font), color});
                    line.width += t->width;
                    line.height = std::max(line.height, t->height);
                    line.ascent = std::max(line.ascent, TTF_FontAscent(font));
                }
            }
            if (end == std::string::npos) break;
            lines.back().height = std::max(lines.back().height, TTF_FontLineSkip(font));
            lines.emplace_back();
            start = end + 1;
        }
    }
    int total = 0;
    for (const Line& line : lines) total += line.height;
    const Vec2 tl = ToTarget({item.screenRect.x, item.screenRect.y});
    const float rw = item.screenRect.w * s, rh = item.screenRect.h * s;
    FlushBatch();
    float y = tl.y + (rh - float(total)) * float(row) / 2.0f;
    for (const Line& line : lines) {
        float x = tl.x + (rw - float(line.width)) * float(column) / 2.0f;
        for (const Piece& p : line.pieces) {
            SDL_SetTextureColorMod(p.texture->texture, Byte(p.color.r), Byte(p.color.g), Byte(p.color.b));
            SDL_SetTextureAlphaMod(p.texture->texture, Byte(p.color.a));
            // Runs of different sizes share the line's baseline.
            const SDL_FRect dst{std::round(x), std::round(y + float(line.ascent - p.ascent)), float(p.texture->width),
                                float(p.texture->height)};
            SDL_RenderCopyF(renderer_, p.texture->texture, nullptr, &dst);
            ++drawCalls_;
            x += float(p.texture->width);
        }
        y += float(line.height);
    }
}

// Gives the widest line and the height of all lines, in the units of fontSize. Lines are split at
// newlines only, with no wrapping and no reading of mark-up. Without a font, HeadlessTextSize
// answers instead.
Vec2 SdlRenderer::MeasureText(const std::string& text, float fontSize, bool bold) {
    // Measured at the whole pixel size nearest `fontSize`, then scaled back to its units.
    const int pixels = std::clamp(int(std::lround(fontSize)), 1, 512);
    TTF_Font* font = Font(pixels, bold);
    if (!font || fontSize <= 0) return HeadlessTextSize(text, fontSize, bold);
    // For fontSize 10.4 the font is 10 pixels and `back` 1.04, so 50 measured pixels return as 52.
    const float back = fontSize / float(pixels);
    float widest = 0;
    int lines = 0;
    for (size_t start = 0;; ++lines) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, float(w));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {widest * back, float((lines + 1) * TTF_FontLineSkip(font)) * back};
}

SdlRenderer::Texture* SdlRenderer::TextTexture(const TextKey& key) {
    // An entry without a texture records an earlier failure: it returns null without trying again,
    // and asking renews it, so it lasts while the text is in use.
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    TTF_Font* font = Font(key.size, key.bold);
    Texture& t = texts_[key];
    t.lastUsed = frame_;
    if (!font) return nullptr;
    // Wrapped at the rectangle's width only when one line would not fit.
    // Italic runs of mark-up: the font's style for this texture only.
    struct ItalicFor {
        TTF_Font* font;
        bool on;
        ItalicFor(TTF_Font* f, bool italic) : font(f), on(italic) { if (on) TTF_SetFontStyle(font, TTF_GetFontStyle(font) | TTF_STYLE_ITALIC); }
        // Runs on each return below. The font is shared through fonts_, whose key has no italic,
        // so a style left on would slant upright text as well.
        ~ItalicFor() { if (on) TTF_SetFontStyle(font, TTF_GetFontStyle(font) & ~TTF_STYLE_ITALIC); }
    } italic(font, key.italic);
    int lineWidth = 0, lineHeight = 0;
    if (TTF_SizeUTF8(font, key.text.c_str(), &lineWidth, &lineHeight) != 0) return nullptr;
    const bool multiline = key.text.find('\n') != std::string::npos;
    // The width to wrap at, 0 to break at newlines only, or -1 for one line. In a rectangle 200
    // wide, text of 260 gives 200; text of 150 gives -1, or 0 if it has a newline.
    const int wrap = lineWidth > key.width ? key.width : multiline ? 0 : -1;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrap >= 0) {
        TTF_SetFontWrappedAlign(font, key.align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                      : key.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                       : TTF_WRAPPED_ALIGN_RIGHT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, Uint32(wrap));
    } else {
        surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
    }
    if (!surface) {
        ReportOnce("text \"" + key.text + "\"", TTF_GetError());
        return nullptr;
    }
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return &t;
}

// ---------------------------------------------------------------- pictures

SdlRenderer::Texture* SdlRenderer::RepeatedPicture(const Sprite& sprite) {
    // SVG pictures are left out because their texture depends on the drawn size, which is not
    // known here. The pixels pointer is compared as well as the address, so a sprite given new
    // pixels is looked up again.
    if (!last_.texture || last_.svg || last_.sprite != &sprite || last_.pixels != sprite.pixels.get()) return nullptr;
    last_.texture->lastUsed = frame_;
    return last_.texture;
}

SdlRenderer::Texture* SdlRenderer::SpriteTexture(const Sprite& sprite, float drawnWidth, float drawnHeight) {
    // Runs of one picture (particles, tiles) skip the cache lookup.
    if (Texture* t = RepeatedPicture(sprite)) return t;
    if (last_.texture && last_.svg && last_.sprite == &sprite &&
        last_.bucket == SizeBucket(std::max(drawnWidth, drawnHeight))) {
        last_.texture->lastUsed = frame_;
        return last_.texture;
    }
    Texture* t = LookUpSpriteTexture(sprite, drawnWidth, drawnHeight);
    // Cleared even when the lookup fails: it may have destroyed the texture last_ pointed to.
    last_ = {};
    if (t) {
        last_.sprite = &sprite;
        last_.pixels = sprite.pixels.get();
        last_.svg = !sprite.pixels && Lower(sprite.file.extension().string()) == ".svg";
        last_.bucket = last_.svg ? SizeBucket(std::max(drawnWidth, drawnHeight)) : 0;
        last_.texture = t;
    }
    return t;
}

// A picture that cannot be read: a magenta and white checkerboard, plain to
// see and like nothing the game draws.
SDL_Texture* SdlRenderer::PlaceholderTexture(Texture& t) {
    constexpr int kSide = 8;
    std::array<uint32_t, kSide * kSide> pixels{};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels[size_t(y * kSide + x)] = (x / 2 + y / 2) % 2 ? 0xFFFFFFFFu : 0xFFFF00FFu;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (texture) SDL_UpdateTexture(texture, nullptr, pixels.data(), kSide * 4);
    t.width = kSide;
    t.height = kSide;
    return texture;
}

SdlRenderer::SpriteKey SdlRenderer::KeyOf(const Sprite& sprite, float drawnWidth, float drawnHeight, PictureFile* file) {
    const bool svg = !sprite.pixels && Lower(sprite.file.extension().string()) == ".svg";
    const int bucket = svg ? SizeBucket(std::max(drawnWidth, drawnHeight)) : 0;
    if (file && !sprite.pixels) {
        file->path = sprite.file.string();
        file->width = file->height = 0;
        if (svg) {
            const float aspect = sprite.size.x > 0 && sprite.size.y > 0 ? sprite.size.x / sprite.size.y : 1.0f;
            file->width = std::max(1, int(std::lround(aspect >= 1 ? float(bucket) : float(bucket) * aspect)));
            file->height = std::max(1, int(std::lround(aspect >= 1 ? float(bucket) / aspect : float(bucket))));
        }
    }
    return {&sprite, sprite.pixels ? std::string() : sprite.file.string(), bucket};
}

void SdlRenderer::ReadAhead(const DrawList& frame) {
    if (!loader_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float scale = FitLetterbox(w, h, frame.width > 0 ? frame.width : w, frame.height > 0 ? frame.height : h).scale();
    std::vector<PictureFile> files;
    std::set<SpriteKey> seen;
    readAhead_.clear();
    for (const DrawItem& item : frame.items) {
        const Sprite* sprite = item.sprite;
        if (item.type == DrawItem::Type::Text || !sprite || item.color.a <= 0 || sprite->pixels || sprite->missing ||
            sprite->file.empty() || (item.type == DrawItem::Type::Mesh && item.vertices.size() < 3))
            continue;
        const Vec2 size = DrawnPictureSize(item, scale);
        PictureFile file;
        const SpriteKey key = KeyOf(*sprite, size.x, size.y, &file);
        if (sprites_.count(key) || !seen.insert(key).second) continue;
        files.push_back(file);
        readAhead_.emplace_back(key, std::move(file));
    }
    loader_->Prepare(files);
}

bool SdlRenderer::TakeUpReadPicture() {
    if (!targetTouched_) {
        // A new target's memory is first written by its first frame: here instead.
        targetTouched_ = true;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderFlush(renderer_);
        return true;
    }
    while (loader_ && !readAhead_.empty()) {
        auto& [key, file] = readAhead_.front();
        SDL_Surface* surface = nullptr;
        const PictureLoader::Taking taking = sprites_.count(key) ? PictureLoader::Taking::Absent
                                                                 : loader_->TryTake(file, surface);
        if (taking == PictureLoader::Taking::NotYet) return true;
        const SpriteKey made = key;
        readAhead_.erase(readAhead_.begin());
        // A file that could not be read is left to the drawing, which reports it.
        if (!surface) continue;
        Texture& t = sprites_[made];
        t.lastUsed = frame_;
        FileTexture(t, surface);
        if (!t.texture) sprites_.erase(made);  // the drawing tries again and reports it
        return true;
    }
    return false;
}

void SdlRenderer::FileTexture(Texture& t, SDL_Surface* surface) {
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) return;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
}

SdlRenderer::Texture* SdlRenderer::LookUpSpriteTexture(const Sprite& sprite, float drawnWidth, float drawnHeight) {
    PictureFile file;
    const SpriteKey key = KeyOf(sprite, drawnWidth, drawnHeight, &file);
    auto it = sprites_.find(key);
    if (it != sprites_.end() && sprite.pixels && it->second.pixels.lock() != sprite.pixels) {
        // Another picture now lives at this address: its pixels are not ours.
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        sprites_.erase(it);
        it = sprites_.end();
    }
    if (it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }

    Texture& t = sprites_[key];
    t.lastUsed = frame_;
    if (sprite.pixels) {
        t.pixels = sprite.pixels;
        const PixelImage& img = *sprite.pixels;
        if (img.width <= 0 || img.height <= 0 || img.rgba.size() < size_t(img.width) * size_t(img.height) * 4) {
            ReportOnce("picture " + sprite.id, "its pixels do not match its size");
            return nullptr;
        }
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (t.texture) SDL_UpdateTexture(t.texture, nullptr, img.rgba.data(), img.width * 4);
        t.width = img.width;
        t.height = img.height;
    } else if (sprite.missing) {
        // Reported when the assets were read; a checkerboard shows the gap.
        t.texture = PlaceholderTexture(t);
    } else if (sprite.file.empty()) {
        ReportOnce("picture " + sprite.id, "it has neither a file nor pixels");
        return nullptr;
    } else {
        // Read ahead by the loader when it was asked for this file, else here.
        SDL_Surface* surface = loader_ ? loader_->Take(file) : nullptr;
        if (!surface) {
            surface = LoadPictureFile(file);
            ++picturesRead_;
        }
        if (!surface) {
            ReportOnce("picture " + sprite.file.string(), std::string(IMG_GetError()) + "; drawn as a placeholder");
            t.texture = PlaceholderTexture(t);
        } else {
            FileTexture(t, surface);
        }
    }
    if (!t.texture) {
        ReportOnce("picture " + sprite.id, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return &t;
}

void SdlRenderer::ForgetUnused() {
    // last_ points into sprites_, whose entries may be erased below.
    last_ = {};
    auto forget = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            // An entry last drawn at frame 60 is 300 old at frame 360 and stays; the next round,
            // at 420, drops it. lastUsed does not exceed frame_, so the unsigned difference cannot
            // wrap.
            if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    forget(sprites_);
    forget(texts_);
}

// ---------------------------------------------------------------- fonts

std::filesystem::path FindFontFile(bool bold) {
    namespace fs = std::filesystem;
    // In order of preference: the game's font, then the fallback.
    static const std::vector<std::string> kNames[2] = {
        {"ComicNeue-Regular.ttf", "ComicNeue-Regular.otf", "DejaVuSans.ttf"},
        {"ComicNeue-Bold.ttf", "ComicNeue-Bold.otf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"},
    };
    // Scanned once for the whole process, so fonts installed later are not seen. emplace keeps the
    // first path found for a name, and an error in walking the folders ends the scan with what it
    // has so far.
    static const auto found = [] {
        std::map<std::string, fs::path> files;
        std::error_code ec;
        for (fs::recursive_directory_iterator it("/usr/share/fonts", fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) files.emplace(it->path().filename().string(), it->path());
        return files;
    }();
    // The first name present wins: bold text with only DejaVuSans.ttf installed uses that regular
    // face. An empty path means none was found.
    for (const auto& name : kNames[bold ? 1 : 0])
        if (auto it = found.find(name); it != found.end()) return it->second;
    return {};
}

// Null is cached as well, so a font that cannot be opened is tried once for each size and weight;
// callers then draw no text, and MeasureText estimates. Callers clamp `pixels` to 1 to 512, which
// bounds the cache, as fonts stay open until the destructor.
TTF_Font* SdlRenderer::Font(int pixels, bool bold) {
    const auto key = std::make_pair(pixels, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    const auto file = FindFontFile(bold);
    if (!ttf_)
        ReportOnce("fonts", "SDL_ttf could not start");
    else if (file.empty())
        ReportOnce("fonts", "neither Comic Neue nor DejaVu Sans is installed under /usr/share/fonts");
    else if (!(font = TTF_OpenFont(file.string().c_str(), pixels)))
        ReportOnce("font " + file.string(), TTF_GetError());
    fonts_[key] = font;
    return font;
}

// ---------------------------------------------------------------- capture

std::optional<PixelImage> SdlRenderer::Capture() {
    // A window renderer has no surface, so there is nothing to copy.
    if (!surface_) return std::nullopt;
    SDL_RenderFlush(renderer_);  // what Submit queued is in the surface
    PixelImage img;
    img.width = surface_->w;
    img.height = surface_->h;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    SDL_LockSurface(surface_);
    // Row by row, because the surface's pitch may be larger than width * 4, while the image's rows
    // are packed.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.rgba.data() + size_t(y) * size_t(img.width) * 4,
                    static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch),
                    size_t(img.width) * 4);
    SDL_UnlockSurface(surface_);
    return img;
}

std::optional<PixelImage> SdlRenderer::ReadTarget() {
    SDL_RenderFlush(renderer_);
    DrawPendingRun();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return std::nullopt;
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0)
        return std::nullopt;
    return img;
}

bool SdlRenderer::SavePng(const std::filesystem::path& file) const {
    if (!surface_) return false;
    // Drawing still queued would be absent from the file.
    SDL_RenderFlush(renderer_);
    return IMG_SavePNG(surface_, file.string().c_str()) == 0;
}

}  // namespace garden
