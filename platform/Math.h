// Small value types shared by the engine and the game: vectors, colours, rectangles.
#pragma once

#include <cmath>

namespace garden {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 xy() const { return {x, y}; }
};

// Colour with components on the 0..1 scale. Values outside it are kept as set
// (the game subtracts from alpha past zero) and clamped only when drawn.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// Axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    friend bool operator==(Rect, Rect) = default;
};

// 2D affine transform (rotation about z, non-uniform scale, translation) with a
// separately carried z offset; enough for a 2D engine with z used for ordering.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1;  // linear part, column-major: x' = a*x + c*y
    float tx = 0, ty = 0;
    float tz = 0;

    static Affine2 FromTRS(Vec3 t, float rotationDegrees, Vec3 s) {
        if (rotationDegrees == 0) return {s.x, 0, 0, s.y, t.x, t.y, t.z};  // most objects: no trigonometry
        const float rad = rotationDegrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, t.z};
    }
    friend Affine2 operator*(const Affine2& p, const Affine2& q) {
        return {p.a * q.a + p.c * q.b, p.b * q.a + p.d * q.b,
                p.a * q.c + p.c * q.d, p.b * q.c + p.d * q.d,
                p.a * q.tx + p.c * q.ty + p.tx, p.b * q.tx + p.d * q.ty + p.ty,
                p.tz + q.tz};
    }
    Vec3 Apply(Vec3 v) const { return {a * v.x + c * v.y + tx, b * v.x + d * v.y + ty, v.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 Inverse() const {
        const float det = a * d - b * c;
        const float id = det != 0 ? 1.0f / det : 0.0f;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0, -tz};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

}  // namespace garden
