// Plane geometry of collider outlines: area, simplicity and triangulation.
// Polygon colliders give Box2D convex pieces through it, and the sprite
// slicer cuts pictures along the same triangles.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace garden {

using Triangle2 = std::array<Vec2, 3>;

// Twice the signed area: positive when the points run counter-clockwise.
float SignedArea2(const std::vector<Vec2>& outline);
float TriangleArea(const Triangle2& t);

// Why an outline cannot be cut into triangles, or nullopt when it can: fewer
// than three points, points not finite, repeated neighbours, no area, or
// edges that cross each other.
std::optional<std::string> OutlineProblem(const std::vector<Vec2>& outline);

// Triangles covering a simple outline (either winding), by ear clipping,
// counter-clockwise each. A four-point outline always splits along the line
// from its second to its fourth point: (p0, p1, p3) and (p1, p2, p3). Empty
// when OutlineProblem finds a fault.
std::vector<Triangle2> Triangulate(const std::vector<Vec2>& outline);

// True for an outline whose corners all turn the same way (either winding).
bool IsConvex(const std::vector<Vec2>& outline);

// `count` points on a circle, counter-clockwise from the +x axis.
std::vector<Vec2> CircleOutline(Vec2 center, float radius, int count = 32);

}  // namespace garden
