// Field codecs for the engine's value types, written against FieldReader only.
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/loader/LoaderSupport.h"
#include "platform/Markup.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace garden {

namespace {

// ReadElement lends the element's reader to a callback instead of returning a value, so the number
// is carried out through a captured local.
float Element(FieldReader& r, size_t i) {
    float out = 0;
    r.ReadElement(i, [&](FieldReader& e) { out = e.ReadFloat(); });
    return out;
}

// "%g" drops trailing zeros: 255 prints as "255", where std::to_string would give "255.000000".
std::string Number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(f));
    return buf;
}

}  // namespace

void FieldCodec<Vec2>::Read(FieldReader& r, Vec2& v) {
    const size_t n = r.ArraySize();
    if (n != 2) r.Fail("expected [x, y] (two numbers), got a list of " + std::to_string(n));
    v = {Element(r, 0), Element(r, 1)};
}

void FieldCodec<Vec3>::Read(FieldReader& r, Vec3& v) {
    const size_t n = r.ArraySize();
    if (n != 3) r.Fail("expected [x, y, z] (three numbers), got a list of " + std::to_string(n));
    v = {Element(r, 0), Element(r, 1), Element(r, 2)};
}

void FieldCodec<Color>::Read(FieldReader& r, Color& v) {
    // Only a reader that also implements ValueShape can be asked for its form before reading; with
    // one that does not, the colour has to be a list.
    if (auto* shape = dynamic_cast<const ValueShape*>(&r); shape && shape->IsString()) {
        const std::string s = r.ReadString();
        if (!ParseHexColor(s, v)) r.Fail("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"" + s + "\"");
        return;
    }
    const size_t n = r.ArraySize();
    if (n != 3 && n != 4) r.Fail("expected a colour [r, g, b, a] (or [r, g, b]), got a list of " + std::to_string(n));
    // Alpha starts at 1, so the three-number form [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n; ++i) {
        c[i] = Element(r, i);
        // Catches colours written on the 0..255 scale.
        if (c[i] < 0 || c[i] > 1)
            r.Fail("colour components are on the 0..1 scale, got " + Number(c[i]));
    }
    v = {c[0], c[1], c[2], c[3]};
}

void FieldCodec<Ref<GameObject>>::Read(FieldReader& r, Ref<GameObject>& v) {
    GameObject* o = r.ReadObject();
    // A null object is a valid value here: it replaces whatever v held with an empty reference.
    v = o ? o->ref() : Ref<GameObject>();
}

}  // namespace garden
