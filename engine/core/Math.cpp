/*
 * Parses hex colours and carries out the matrix arithmetic behind the types in Math.h. Matrices
 * act on column vectors, so in a product the right-hand factor is applied first. The builders
 * start from the default identity matrix and overwrite only the entries that differ. Points pass
 * through the full transform with a divide by w where needed, while vectors skip translation.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <cstring>

namespace lw {

// Gives -1 for a character that is not a hex digit, so the caller can test the sign; upper and
// lower case are both taken.
static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color Color::FromHex(const char* hex, Color fallback) {
    if (!hex) return fallback;
    // One leading '#' is optional: "ff8000" and "#ff8000" parse alike.
    if (*hex == '#') ++hex;
    size_t n = std::strlen(hex);
    // Checked before the loop, which reads digits in pairs up to this length. "#fff" leaves three
    // digits and so gives the fallback.
    if (n != 6 && n != 8) return fallback;
    // Alpha starts at 1, so six digits give an opaque colour.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return fallback;
        // Dividing by 255 makes "ff" exactly 1; "80" is 8 * 16 + 0 = 128, about 0.502.
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

// Malformed or null text gives the default colour, opaque white.
Color Color::FromHex(const char* hex) { return FromHex(hex, Color{}); }

// Each entry is a row of this matrix times a column of o, so (A * B) applied to v equals A applied
// to (B * v). The sums go into a separate matrix because both operands are read until the end.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    // The usual matrix (a transform's) is affine: its bottom row takes a finite point's w = 1 to exactly 1, so
    // only the three rows are worked out, summed as Multiply sums them (times w = 1 is exact). The same result.
    if (m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1 && std::isfinite(p.x) && std::isfinite(p.y) &&
        std::isfinite(p.z))
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    Vec4 v = Multiply({p.x, p.y, p.z, 1});
    // A w of 0 has no finite point to divide down to, so x, y and z are returned as they are; a w
    // of 1 needs no division.
    if (v.w != 0 && v.w != 1) return {v.x / v.w, v.y / v.w, v.z / v.w};
    return {v.x, v.y, v.z};
}

// Leaves out column 3, so translation does not touch directions. Scale still applies, so a unit
// vector may come back with another length.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Vec4 Mat4::Multiply(Vec4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

// Builds the transposed matrix of cofactors in inv, then divides it by the determinant.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant along the first column, reusing the four cofactors already worked
    // out for the first row of the inverse.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix with almost no determinant yields the identity, not infinities. A uniform scale of
    // 0.00005 has determinant 1.25e-13 and already counts as singular.
    if (std::fabs(det) < 1e-12f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

Mat4 Mat4::RotationEuler(Vec3 deg) {
    auto axis = [](int a, float degrees) {
        Mat4 r;
        float c = std::cos(degrees * DEG2RAD), s = std::sin(degrees * DEG2RAD);
        // The two axes that turn follow a in cyclic order: 0 gives (1, 2), 1 gives (2, 0), 2 gives
        // (0, 1). Keeping that order gives all three rotations the same handedness with one sign
        // pattern.
        int i = (a + 1) % 3, j = (a + 2) % 3;
        r.At(i, i) = c;
        r.At(i, j) = -s;
        r.At(j, i) = s;
        r.At(j, j) = c;
        return r;
    };
    // With x and y at zero their matrices would be identities, so a flat rotation saves building
    // them and two products.
    if (deg.x == 0 && deg.y == 0) return axis(2, deg.z);
    return axis(1, deg.y) * axis(0, deg.x) * axis(2, deg.z);
}

// Scale acts first and translation last, so the offset is neither scaled nor turned. With scale 2,
// z = 90 and t = (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0), then (5, 2, 0).
Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) { return Translation(t) * RotationEuler(e) * Scale(s); }

// The view looks down -z, and depth lands in [-1, 1] after the divide: z = -n gives -1 and z = -f
// gives 1. n and f must differ, and aspect must not be zero.
Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovY * DEG2RAD * 0.5f);
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    r.At(2, 2) = -(f + n) / (f - n);
    r.At(2, 3) = -2.0f * f * n / (f - n);
    // Puts -z into w, so the later divide shrinks distant things; the identity's 1 in the corner
    // must be cleared for this.
    r.At(3, 2) = -1.0f;
    r.At(3, 3) = 0.0f;
    return r;
}

// Maps the box to [-1, 1] on each axis with w left at 1. With l = 0 and rr = 800, x = 200 gives
// 0.5 - 1 = -0.5. Opposite sides must differ, or the divisions are by zero.
Mat4 Mat4::Orthographic(float l, float rr, float b, float t, float n, float f) {
    Mat4 r;
    r.At(0, 0) = 2.0f / (rr - l);
    r.At(1, 1) = 2.0f / (t - b);
    r.At(2, 2) = -2.0f / (f - n);
    r.At(0, 3) = -(rr + l) / (rr - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

// Builds a view matrix whose rows are the camera's right, up and backward axes. It needs eye and
// target apart and up not parallel to the view direction; otherwise a cross product vanishes and
// leaves zero rows.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).Normalized();
    Vec3 s = Vec3::Cross(f, up).Normalized();
    // Needs no normalising, as s and f are already unit length and perpendicular.
    Vec3 u = Vec3::Cross(s, f);
    Mat4 r;
    r.At(0, 0) = s.x; r.At(0, 1) = s.y; r.At(0, 2) = s.z;
    r.At(1, 0) = u.x; r.At(1, 1) = u.y; r.At(1, 2) = u.z;
    r.At(2, 0) = -f.x; r.At(2, 1) = -f.y; r.At(2, 2) = -f.z;
    // Moves the eye to the origin, measured along the new axes. The third term is positive because
    // its row already holds -f.
    r.At(0, 3) = -Vec3::Dot(s, eye);
    r.At(1, 3) = -Vec3::Dot(u, eye);
    r.At(2, 3) = Vec3::Dot(f, eye);
    return r;
}

} // namespace lw
