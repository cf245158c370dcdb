// Sections: canvas layout; draw transforms; world sprites; interface trees;
// the frame's draw list; drawn rectangles.
#include "platform/ui/Drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawOnTop.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldMesh.h"

namespace garden {

namespace {

// Takes the first enabled Canvas when an object carries several, and gives null when all are
// disabled or there are none.
Canvas* EnabledCanvas(const GameObject& o) {
    for (Canvas* c : o.ComponentsOf<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }  // NaN stays NaN, as with std::clamp

// Both alphas are clamped before they are multiplied, so a group alpha above 1 cannot strengthen a
// faint colour: 0.5 under a group of 3 stays 0.5.
Color Drawn(Color c, float groupAlpha) {
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a) * Clamp01(groupAlpha)};
}

}  // namespace

// ---------------------------------------------------------------- canvas layout

void LayoutCanvases(Engine& engine) {
    const CameraView view = MainView(engine);
    for (Canvas* shown : engine.shownCanvases()) {
        GameObject& o = shown->gameObject();
        Canvas* canvas = EnabledCanvas(o);
        if (canvas != shown || !canvas->isRootCanvas()) continue;
        Vec2 size = canvas->CanvasSize(engine);
        // A screen narrower than the canvas (a tall phone) gets a taller
        // canvas, never a cut one: what is anchored to the top and bottom
        // goes to the screen's edges, and nothing at the sides is lost.
        if (view.worldHeight() > 0 && size.y > 0 && view.aspect < size.x / size.y)
            size.y = size.x / view.aspect;
        RectLayout& r = o.rect();
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
        r.sizeDelta = size;
        const float scale = size.y > 0 ? view.worldHeight() / size.y : 1.0f;
        const Vec3 world{view.center.x, view.center.y, o.position().z};
        o.SetLocalRotation(0);
        if (GameObject* p = o.parent()) {
            const Affine2 pm = p->localToWorld();
            const float px = Length({pm.a, pm.b}), py = Length({pm.c, pm.d});
            o.SetLocalScale({px > 0 ? scale / px : scale, py > 0 ? scale / py : scale, 1});
        } else {
            o.SetLocalScale({scale, scale, 1});
        }
        o.SetPosition(world);
    }
}

// ---------------------------------------------------------------- draw transforms

namespace {

// The transform an object is drawn with: its world transform with the pressed
// shrink of buttons on it and above it.
Affine2 DrawMatrixStep(const Affine2& parent, const GameObject& o) {
    Affine2 m = parent * o.localMatrix();
    // Multiplying on the right shrinks the object about its own origin, and its children inherit
    // the shrink through the result. Several active buttons on one object combine: 0.9 and 0.9
    // give 0.81.
    for (Button* b : o.ComponentsOf<Button>())
        if (b->isActiveAndEnabled() && b->drawScale() != 1.0f) m = m * Affine2::FromTRS({}, 0, {b->drawScale(), b->drawScale(), 1});
    return m;
}

// Climbs to the root on each call, so tree drawing calls it once for the canvas's parent and then
// carries the matrix down with DrawMatrixStep.
Affine2 DrawMatrix(const GameObject& o) {
    return DrawMatrixStep(o.parent() ? DrawMatrix(*o.parent()) : Affine2{}, o);
}

struct Quad {
    Vec2 corners[4];  // draw-list pixels: top-left, top-right, bottom-right, bottom-left
    // Axis-aligned box around the corners. For a turned object it is larger than the quad itself.
    Rect bounds;
};

Quad QuadOf(const CameraView& view, const Affine2& m, Rect local) {
    if (m.b == 0 && m.c == 0) {
        // Upright (most sprites and every unturned interface object): the
        // corners share two x and two y values, each worked out once, with
        // the very operations of the general case below (c·y and b·x add 0).
        const Vec2 lo = view.WorldToDrawList(m.Apply({local.x, local.y + local.h, 0}));
        const Vec2 hi = view.WorldToDrawList(m.Apply({local.x + local.w, local.y, 0}));
        Quad q;
        q.corners[0] = {lo.x, lo.y};
        q.corners[1] = {hi.x, lo.y};
        q.corners[2] = {hi.x, hi.y};
        q.corners[3] = {lo.x, hi.y};
        q.bounds = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), 0, 0};
        q.bounds.w = std::max(lo.x, hi.x) - q.bounds.x;
        q.bounds.h = std::max(lo.y, hi.y) - q.bounds.y;
        return q;
    }
    const Vec2 lc[4] = {{local.x, local.y + local.h}, {local.x + local.w, local.y + local.h},
                        {local.x + local.w, local.y}, {local.x, local.y}};
    Quad q;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = view.WorldToDrawList(m.Apply({lc[i].x, lc[i].y, 0}));
        lo = {std::min(lo.x, q.corners[i].x), std::min(lo.y, q.corners[i].y)};
        hi = {std::max(hi.x, q.corners[i].x), std::max(hi.y, q.corners[i].y)};
    }
    q.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return q;
}

// Rectangles that lie apart give a size of 0, not a negative one: spans 0 to 10 and 20 to 30 give
// x 20 and width 0. Overlaps refuses such a result as its second argument, so nested masks that do
// not meet hide everything.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The arguments are not interchangeable: b is the clip and must have an area, while a may be
// empty. Touching edges count as overlapping.
bool Overlaps(Rect a, Rect b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h && b.w > 0 && b.h > 0;
}

// World units, centred on the object's origin: 200 by 100 pixels at 100 per unit give {-1, -0.5,
// 2, 1}. A density of zero or less is replaced by 100.
Rect SpriteLocalRect(const Sprite& s) {
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
    const float w = s.size.x / ppu, h = s.size.y / ppu;
    return {-w / 2, -h / 2, w, h};
}

// ---------------------------------------------------------------- world sprites

// An object's draw transform on the walk down the tree, worked out only when
// something under it is drawn (most objects of an interface tree draw nothing
// in the world) and then once for all its children.
struct TreeMatrix {
    const TreeMatrix* parent;
    const GameObject& object;
    mutable bool known = false;
    mutable Affine2 matrix;
    const Affine2& Get() const {
        if (!known) {
            matrix = DrawMatrixStep(parent ? parent->Get() : Affine2{}, object);
            known = true;
        }
        return matrix;
    }
};

// The world's items go straight into the list as the walk finds them, each
// one's sorting order beside it; they are put in order afterwards only when
// the orders are mixed.
struct WorldWalk {
    const CameraView& view;
    DrawList& list;
    std::vector<int>& orders;

    void AddSprite(const GameObject& o, const SpriteRenderer& r, const Affine2& m) {
        const Quad q = QuadOf(view, m, SpriteLocalRect(*r.sprite));
        DrawItem& item = list.items.emplace_back();  // filled in place
        item.object = &o;
        item.type = DrawItem::Type::Quad;
        std::copy(std::begin(q.corners), std::end(q.corners), item.corners);
        item.screenRect = q.bounds;
        item.color = Drawn(r.color, 1);
        item.sprite = r.sprite;
        orders.push_back(r.sortingOrder);
    }
    void AddMesh(const GameObject& o, const WorldMesh& mesh) {
        DrawItem& item = list.items.emplace_back();
        item.object = &o;
        item.type = DrawItem::Type::Mesh;
        if (!mesh.BuildMesh(view, item)) {
            list.items.pop_back();
            return;
        }
        orders.push_back(mesh.meshSortingOrder());
    }

    // Depth first, children in sibling order; a hidden object hides its tree.
    // A plain recursive walk: no call through a function object per object.
    void Walk(const std::vector<std::unique_ptr<GameObject>>& objects, const TreeMatrix* parent) {
        for (size_t i = 0; i < objects.size(); ++i) {
            const GameObject& o = *objects[i];
            if (o.destroyed() || !o.activeSelf()) continue;
            const TreeMatrix here{parent, o};
            if (o.activeInHierarchy()) {
                bool meshes = false;  // sprites first, then meshes, each in component order
                for (auto& c : o.components()) {
                    if (auto* r = ComponentAs<SpriteRenderer>(c.get()); r && !c->destroyed() && r->enabled() && r->sprite)
                        AddSprite(o, *r, here.Get());
                    else if (c->AsWorldMesh())
                        meshes = true;
                }
                if (meshes)
                    for (auto& c : o.components())
                        if (auto* m = c->AsWorldMesh(); m && !c->destroyed() && c->enabled()) AddMesh(o, *m);
            }
            Walk(o.children(), &here);
        }
    }
};

void AddWorldSprites(Engine& engine, const CameraView& view, DrawList& list) {
    // Sprite renderers and world meshes, by sorting order, then tree order.
    // Kept between frames, so that a steady frame allocates nothing here.
    static thread_local std::vector<int> orders;
    static thread_local std::vector<size_t> byOrder;
    static thread_local std::vector<DrawItem> sorted;
    orders.clear();
    const size_t first = list.items.size();
    WorldWalk walk{view, list, orders};
    walk.Walk(engine.scenes().active().roots(), nullptr);
    walk.Walk(engine.scenes().persistent().roots(), nullptr);
    if (std::is_sorted(orders.begin(), orders.end())) return;
    byOrder.resize(orders.size());
    for (size_t i = 0; i < byOrder.size(); ++i) byOrder[i] = i;
    std::stable_sort(byOrder.begin(), byOrder.end(), [](size_t a, size_t b) { return orders[a] < orders[b]; });
    sorted.clear();
    for (size_t i : byOrder) sorted.push_back(std::move(list.items[first + i]));
    std::move(sorted.begin(), sorted.end(), list.items.begin() + std::ptrdiff_t(first));
    sorted.clear();
}

// ---------------------------------------------------------------- interface trees

// A tree lifted on top (DrawOnTop): drawn after the rest of its canvas.
struct LiftedTree {
    const GameObject* object;
    // The matrix gathered down to the object's parent. The object's own step is left out because
    // AddTree applies it when the tree is drawn later.
    Affine2 parent;
    bool hasClip;
    // The mask area in force where the tree was lifted, so being drawn later does not free it from
    // the masks above it.
    Rect clip;
};

struct TreeContext {
    const CameraView& view;
    DrawList& list;
    std::vector<LiftedTree>* lifted = nullptr;  // null while the lifted trees are drawn
};

// Asked of every object every frame: a plain walk, no list built.
const DrawOnTop* Lifted(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* d = ComponentAs<const DrawOnTop>(c.get()); d && d->enabled()) return d;
    return nullptr;
}

// The bounds move with the corners and vertices, so screenRect still encloses what is drawn.
void Shift(DrawItem& item, Vec2 by) {
    for (Vec2& c : item.corners) c = c + by;
    for (DrawVertex& v : item.vertices) v.position = v.position + by;
    item.screenRect.x += by.x;
    item.screenRect.y += by.y;
}

// Shrinks one side to the picture's proportions, and the pivot shares out the space left over. A
// 200 by 100 rectangle with a square picture becomes 100 wide and moves right by 50 at pivot 0.5,
// or by 0 at pivot 0. Sizes of zero or less return the rectangle as it was, before any division.
Rect FitPreservingAspect(Rect r, Vec2 pictureSize, Vec2 pivot) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    const float pictureAspect = pictureSize.x / pictureSize.y;
    if (r.w / r.h > pictureAspect) {
        const float w = r.h * pictureAspect;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    } else {
        const float h = r.w / pictureAspect;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    }
    return r;
}

void AddGraphic(TreeContext& ctx, const GameObject& o, const Affine2& m, const Graphic& g, bool hasClip, Rect clip) {
    DrawItem item;
    item.object = &o;
    Rect local = o.LocalRect();
    if (auto* image = ComponentAs<Image>(&g)) {
        item.sprite = image->sprite;
        // rectIfAny is used without a check: AddTree calls this function only for objects that
        // have a rectangle.
        if (image->sprite && image->preserveAspect) local = FitPreservingAspect(local, image->sprite->size, o.rectIfAny()->pivot);
    } else if (auto* raw = ComponentAs<RawImage>(&g)) {
        item.sprite = raw->texture;
    } else if (auto* text = ComponentAs<Text>(&g)) {
        if (text->text.empty()) return;
        item.type = DrawItem::Type::Text;
        item.text = text->text;
        // The length of the transformed up vector is the world size of one local unit, and
        // rotation does not alter it. Size 40 on a canvas scaled by 0.01, at 100 pixels per unit,
        // is drawn at 40 pixels.
        item.fontSize = text->fontSize * Length(m.ApplyVector({0, 1})) * ctx.view.PixelsPerUnit();
        item.anchor = text->alignment;
        item.bold = text->bold;
    } else {
        return;
    }
    const Quad q = QuadOf(ctx.view, m, local);
    std::copy(std::begin(q.corners), std::end(q.corners), item.corners);
    item.screenRect = q.bounds;
    item.color = Drawn(g.color, CanvasGroup::GroupAlpha(o));
    item.hasClip = hasClip;
    item.clip = clip;
    // Only graphics wholly outside the clip are dropped. One that is partly outside goes in whole,
    // with its clip attached.
    if (hasClip && !Overlaps(q.bounds, clip)) return;
    ctx.list.items.push_back(std::move(item));
}

// The clip arguments are copies, so a mask found here narrows this object and its descendants but
// not its siblings.
void AddTree(TreeContext& ctx, const GameObject& o, const Affine2& parent, bool hasClip, Rect clip) {
    if (o.destroyed() || !o.activeSelf()) return;
    // On the second pass lifted is null, so the tree's root is drawn instead of being set aside
    // again. A DrawOnTop deeper in that tree is then drawn in its ordinary place.
    if (ctx.lifted && Lifted(o)) {
        ctx.lifted->push_back({&o, parent, hasClip, clip});
        return;
    }
    const Affine2 m = DrawMatrixStep(parent, o);
    if (o.hasRect()) {
        // Masks come before graphics, so a mask also clips the graphics on its own object. It
        // clips to the bounds of its drawn quad, even when the object is turned.
        for (auto& c : o.components()) {
            const RectMask* mask = ComponentAs<const RectMask>(c.get());
            if (!mask || mask->destroyed() || !mask->enabled()) continue;
            const Rect r = QuadOf(ctx.view, m, o.LocalRect()).bounds;
            clip = hasClip ? Intersect(clip, r) : r;
            hasClip = true;
        }
        for (auto& c : o.components()) {
            const Graphic* g = c->AsGraphic();
            if (g && !g->destroyed() && g->enabled()) AddGraphic(ctx, o, m, *g, hasClip, clip);
        }
    }
    // Children follow their parent's graphics in the list and so cover them.
    for (auto& child : o.children()) AddTree(ctx, *child, m, hasClip, clip);
}

}  // namespace

// ---------------------------------------------------------------- the frame's draw list

DrawList BuildDrawList(Engine& engine) {
    DrawList list;
    BuildDrawList(engine, list);
    return list;
}

void BuildDrawList(Engine& engine, DrawList& list) {
    // The camera may have moved or changed aspect since the frame began.
    LayoutCanvases(engine);
    const CameraView view = MainView(engine);
    list.items.clear();
    list.width = engine.screen().width();
    list.height = engine.screen().height();
    list.clear = DrawList{}.clear;
    if (Camera* cam = FindMainCamera(engine)) list.clear = cam->backgroundColor;
    AddWorldSprites(engine, view, list);
    for (Canvas* canvas : SortedRootCanvases(engine)) {
        const GameObject& o = canvas->gameObject();
        std::vector<LiftedTree> lifted;
        TreeContext ctx{view, list, &lifted};
        AddTree(ctx, o, o.parent() ? DrawMatrix(*o.parent()) : Affine2{}, false, {});
        TreeContext top{view, list, nullptr};
        for (const LiftedTree& t : lifted) {
            const size_t first = list.items.size();
            AddTree(top, *t.object, t.parent, t.hasClip, t.clip);
            const Vec2 by = Lifted(*t.object)->screenOffset;
            if (by.x != 0 || by.y != 0)
                for (size_t i = first; i < list.items.size(); ++i) Shift(list.items[i], by);
        }
    }
}

// ---------------------------------------------------------------- drawn rectangles

std::optional<Rect> ScreenRectOf(Engine& engine, const GameObject& object) {
    const CameraView view = MainView(engine);
    // Includes the pressed shrink of buttons. Neither this branch nor the next asks whether the
    // object is active, so a hidden one still gets a rectangle.
    if (object.hasRect()) return QuadOf(view, DrawMatrix(object), object.LocalRect()).bounds;
    // A renderer with no sprite has no size to report and falls through to nullopt.
    if (auto* r = object.GetComponent<SpriteRenderer>(); r && r->sprite)
        return QuadOf(view, DrawMatrix(object), SpriteLocalRect(*r->sprite)).bounds;
    return std::nullopt;
}

}  // namespace garden
