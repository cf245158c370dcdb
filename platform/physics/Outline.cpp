/*
 * Checks, measures and triangulates closed outlines, given as points whose last joins back to the
 * first. Nearly everything rests on the sign of one cross product. Triangulate first turns away
 * what OutlineProblem rejects, answers three and four points directly, and clips ears off larger
 * outlines until a triangle remains.
 */
#include "platform/physics/Outline.h"

#include <cmath>

namespace garden {

namespace {

// Twice the signed area of o, a, b: positive when the turn from a to b about o is
// counter-clockwise, zero when the three lie on a line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Each segment's ends must lie strictly on opposite sides of the other, so segments that merely
// touch don't count as crossing.
bool ProperlyCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise a, b, c; points on an edge count as inside, so that an
    // ear never swallows a vertex lying on its diagonal.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

Triangle2 CounterClockwise(Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, c) >= 0 ? Triangle2{a, b, c} : Triangle2{a, c, b};
}

}  // namespace

float SignedArea2(const std::vector<Vec2>& outline) {
    float sum = 0;
    // Starting j at the last point brings in the closing edge. An empty outline wraps j round, but
    // the loop then never runs. The unit square, counter-clockwise from (0, 0), sums to 2.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        sum += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    return sum;
}

float TriangleArea(const Triangle2& t) { return std::fabs(Cross(t[0], t[1], t[2])) / 2; }

std::optional<std::string> OutlineProblem(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    if (n < 3) return "fewer than three points";
    for (Vec2 p : outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point that is not a number";
    // The modulo also compares the last point with the first, so an outline must not repeat its
    // start to close itself.
    for (size_t i = 0; i < n; ++i)
        if (outline[i] == outline[(i + 1) % n]) return "a point repeated";
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (ProperlyCross(outline[i], outline[(i + 1) % n], outline[j], outline[(j + 1) % n]))
                return "edges that cross";
        }
    if (std::fabs(SignedArea2(outline)) < 1e-8f) return "no area";
    return std::nullopt;
}

std::vector<Triangle2> Triangulate(const std::vector<Vec2>& outline) {
    if (OutlineProblem(outline)) return {};
    const auto& p = outline;
    if (p.size() == 3) return {CounterClockwise(p[0], p[1], p[2])};
    if (p.size() == 4) return {CounterClockwise(p[0], p[1], p[3]), CounterClockwise(p[1], p[2], p[3])};

    // Ear clipping over a counter-clockwise copy.
    std::vector<Vec2> ring = outline;
    // The ear tests take a positive cross product for a convex corner, which holds only for
    // counter-clockwise points.
    if (SignedArea2(ring) < 0) ring.assign(outline.rbegin(), outline.rend());
    std::vector<Triangle2> out;
    // Each clipped ear gives one triangle and removes one point, so five points with no flat
    // corners give three triangles: two ears and the remainder.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                // The ear's own corners lie on its edges and InTriangle would count them as
                // inside.
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                if (InTriangle(ring[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            ring.erase(ring.begin() + long(i));
            clipped = true;
        }
        if (!clipped) {
            // Only flat corners are left (collinear runs): drop one and go on.
            for (size_t i = 0; i < ring.size() && !clipped; ++i) {
                const size_t m = ring.size();
                if (Cross(ring[(i + m - 1) % m], ring[i], ring[(i + 1) % m]) == 0) {
                    ring.erase(ring.begin() + long(i));
                    clipped = true;
                }
            }
            // With neither an ear nor an exactly flat corner, the ring can't shrink and the loop
            // would not end. The triangles found so far are dropped too.
            if (!clipped) return {};
        }
    }
    // Dropping flat corners can leave three points on a line, which add no triangle.
    if (Cross(ring[0], ring[1], ring[2]) > 0) out.push_back({ring[0], ring[1], ring[2]});
    return out;
}

bool IsConvex(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const float turn = Cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]);
        // A flat corner neither sets nor breaks the direction. If all are flat, sign stays 0 and
        // the outline isn't convex.
        if (turn == 0) continue;
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

std::vector<Vec2> CircleOutline(Vec2 center, float radius, int count) {
    std::vector<Vec2> out;
    out.reserve(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        // A count of 4 gives the angles 0, 90, 180 and 270 degrees. A count of 0 or less never
        // gets here, so nothing is divided by zero.
        const double a = 2 * 3.14159265358979 * i / count;
        out.push_back({center.x + radius * float(std::cos(a)), center.y + radius * float(std::sin(a))});
    }
    return out;
}

}  // namespace garden
