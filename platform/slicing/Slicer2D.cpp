#include "platform/slicing/Slicer2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Assets.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Outline.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/slicing/SpriteMesh.h"

namespace garden {

namespace {

// What a piece shows: the picture, its tint and order, and where the picture
// lies in object-local units.
struct Look {
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    Rect local{-0.5f, -0.5f, 1, 1};
};

Look LookOf(const GameObject& o) {
    Look look;
    if (const auto* r = o.GetComponent<SpriteRenderer>(); r && r->enabled()) {
        look.sprite = r->sprite;
        look.color = r->color;
        look.sortingOrder = r->sortingOrder;
    }
    if (look.sprite) {
        const float ppu = look.sprite->pixelsPerUnit > 0 ? look.sprite->pixelsPerUnit : 100.0f;
        const float w = look.sprite->size.x / ppu, h = look.sprite->size.y / ppu;
        look.local = {-w / 2, -h / 2, w, h};
    }
    return look;
}

// Texture coordinates of a local point over the picture (v runs down). An
// outline may reach past the picture's edge; it then repeats the edge.
Vec2 UvOf(const Look& look, Vec2 p) {
    const float u = (p.x - look.local.x) / look.local.w;
    const float v = 1 - (p.y - look.local.y) / look.local.h;
    return {std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f)};
}

// The pieces of an outline: four points split from the second to the fourth;
// a larger convex outline in wedges around its middle (even pieces, like a cut
// cake); any other outline by ear clipping.
std::vector<Triangle2> PiecesOf(const std::vector<Vec2>& outline) {
    if (outline.size() == 4 || !IsConvex(outline)) return Triangulate(outline);
    Vec2 mid{0, 0};
    for (Vec2 p : outline) mid = mid + p;
    mid = mid * (1.0f / float(outline.size()));
    const bool ccw = SignedArea2(outline) > 0;
    std::vector<Triangle2> out;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        out.push_back(ccw ? Triangle2{mid, a, b} : Triangle2{mid, b, a});
    }
    return out;
}

}  // namespace

std::vector<GameObject*> Shatter(GameObject& object, const std::vector<Vec2>& outline, ShatterSettings settings) {
    Engine& engine = object.engine();
    auto* body = object.GetComponent<Rigidbody2D>();
    if (!body) {
        engine.log().Write("Slicer: \"" + object.Path() + "\" has no Rigidbody2D and stays whole");
        return {};
    }
    if (outline.size() <= 3) return {};
    if (auto problem = OutlineProblem(outline)) {
        engine.log().Write("Slicer: the outline of \"" + object.Path() + "\" cannot be cut (" + *problem + ")");
        return {};
    }
    const std::vector<Triangle2> triangles = PiecesOf(outline);
    if (triangles.empty()) return {};

    const Look look = LookOf(object);
    const Collider2D* material = object.GetComponent<Collider2D>();
    const Affine2 toWorld = object.localToWorld();
    const Vec3 centre = object.position();
    const Vec2 velocity = body->GetVelocity();
    const float spin = body->GetAngularVelocity();

    std::vector<GameObject*> pieces;
    pieces.reserve(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        const Triangle2& t = triangles[i];
        GameObject& piece = engine.scenes().active().CreateObject(object.name() + " piece " + std::to_string(i + 1));
        if (object.parent()) piece.SetParent(object.parent(), false);
        piece.SetLayer(object.layer());
        piece.SetLocalPosition(object.localPosition());
        piece.SetLocalRotation(object.localRotation());
        piece.SetLocalScale(object.localScale());

        auto& mesh = piece.AddComponent<SpriteMesh>();
        mesh.sprite = look.sprite;
        mesh.color = look.color;
        mesh.sortingOrder = look.sortingOrder;
        for (Vec2 p : t) {
            mesh.points.push_back(p);
            mesh.uvs.push_back(UvOf(look, p));
        }

        auto& collider = piece.AddComponent<PolygonCollider2D>();
        collider.points.assign(t.begin(), t.end());
        if (material) {
            collider.density = material->density;
            collider.friction = material->friction;
            collider.restitution = material->restitution;
        }

        auto& pieceBody = piece.AddComponent<Rigidbody2D>();
        pieceBody.bodyType = body->bodyType;
        pieceBody.gravityScale = body->gravityScale;
        pieceBody.linearDrag = body->linearDrag;
        pieceBody.angularDrag = body->angularDrag;
        pieceBody.fixedRotation = body->fixedRotation;
        pieceBody.allowSleep = body->allowSleep;
        pieceBody.SetVelocity(velocity);
        pieceBody.SetAngularVelocity(spin);

        // Away from the centre, towards the piece's own middle.
        const Vec2 mid = (t[0] + t[1] + t[2]) * (1.0f / 3);
        const Vec2 away = toWorld.Apply({mid.x, mid.y, 0}).xy() - centre.xy();
        const float len = std::sqrt(away.x * away.x + away.y * away.y);
        if (len > 1e-6f) pieceBody.AddForce(away * (settings.force / len));
        pieces.push_back(&piece);
    }
    // At once: the whole object is neither drawn nor hit again this frame.
    if (settings.destroyOriginal) engine.scenes().DestroyNow(object);
    return pieces;
}

}  // namespace garden
