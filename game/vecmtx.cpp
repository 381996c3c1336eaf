// Vector, matrix and quaternion helpers over float arrays (column-major, radians).
#include "game/vecmtx.h"

#include <cmath>
#include <cstring>

void VECAdd(const float* a, const float* b, float* out) {
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
}

// The magnitude is taken before any write, and each output reads only its own component, so out
// may be v.
void VECNormalize(const float* v, float* out) {
    const float m = VECMag(v);
    out[0] = v[0] / m;
    out[1] = v[1] / m;
    out[2] = v[2] / m;
}

void VECCrossProduct(const float* a, const float* b, float* out) {
    // All three components go to locals before out is written, so out may be a or b.
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

float VECMag(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

float VECDistance(const float* a, const float* b) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return VECMag(d);
}

// The result is u minus its projection on v, scaled by |v|². For p0 = (0,0,0), p1 = (1,0,0) and p2
// = (1,1,0): u = (1,0,0), v = (0,-1,0), u×v = (0,0,-1), and v×(u×v) = (1,0,0).
void VECGetVertical(const float* p0, const float* p1, const float* p2, float* out) {
    const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float v[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    float uv[3];
    VECCrossProduct(u, v, uv);
    VECCrossProduct(v, uv, out);
}

void MTXCopy(const float* src, float* dst) {
    // memmove still copies correctly when two different arrays overlap.
    if (src != dst) std::memmove(dst, src, 16 * sizeof(float));
}

void MTXConcat(const float* a, const float* b, float* out) {
    // The product builds in t and is copied out at the end, so out may alias a or b.
    float t[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // b's fourth row is (0, 0, 0, 1): only column 3 picks up a's last column.
            float s = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2];
            if (c == 3) s += a[12 + r];
            t[4 * c + r] = s;
        }
    }
    std::memcpy(out, t, sizeof t);
}

void MTXTrans(float* m, float x, float y, float z) {
    // MTXScale(1,1,1) gives the identity, and column 3 then holds the translation.
    MTXScale(m, 1, 1, 1);
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void MTXScale(float* m, float x, float y, float z) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = x;
    m[5] = y;
    m[10] = z;
    m[15] = 1;
}

// The matrix starts from zero with m[15] = 1, so an unknown axis leaves only that element set.
void MTXRotTrig(float* m, char axis, float s, float c) {
    std::memset(m, 0, 16 * sizeof(float));
    m[15] = 1;
    switch (axis) {
    case 'x':
    case 'X':
        m[0] = 1;
        m[5] = c;
        m[6] = s;
        m[9] = -s;
        m[10] = c;
        break;
    case 'y':
    case 'Y':
        m[0] = c;
        m[2] = -s;
        m[5] = 1;
        m[8] = s;
        m[10] = c;
        break;
    case 'z':
    case 'Z':
        // With s = 1 and c = 0, column 0 becomes (0,1,0), so the z rotation turns +x toward +y.
        m[0] = c;
        m[1] = s;
        m[4] = -s;
        m[5] = c;
        m[10] = 1;
        break;
    default:
        break;
    }
}

void MTXRotRad(float* m, char axis, float radians) { MTXRotTrig(m, axis, std::sin(radians), std::cos(radians)); }

void MTXQuat(float* m, const float* q) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    // Dividing by the squared norm makes a quaternion of any nonzero length give the same rotation
    // as its unit form.
    const float s = 2.0f / (x * x + y * y + z * z + w * w);
    m[0] = 1 - s * (y * y + z * z);
    m[1] = s * (x * y + w * z);
    m[2] = s * (x * z - w * y);
    m[3] = 0;
    m[4] = s * (x * y - w * z);
    m[5] = 1 - s * (x * x + z * z);
    m[6] = s * (y * z + w * x);
    m[7] = 0;
    m[8] = s * (x * z + w * y);
    m[9] = s * (y * z - w * x);
    m[10] = 1 - s * (x * x + y * y);
    m[11] = 0;
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}

void MTXLookAt(float* m, const float* eye, const float* up, const float* target) {
    // z points from target to eye, so the view looks down −z. up must not be parallel to it, or x
    // normalises a zero vector.
    float z[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
    VECNormalize(z, z);
    float x[3];
    VECCrossProduct(up, z, x);
    VECNormalize(x, x);
    float y[3];
    // x and z are unit and perpendicular, so y = z×x is already unit and needs no normalising.
    VECCrossProduct(z, x, y);
    for (int i = 0; i < 3; ++i) {
        m[4 * i + 0] = x[i];
        m[4 * i + 1] = y[i];
        m[4 * i + 2] = z[i];
        m[4 * i + 3] = 0;
    }
    // The translation is −R·eye, which moves the eye to the origin. For eye = (0,0,5), target at
    // the origin and up = (0,1,0), the axes are the unit axes and m[14] = −5.
    m[12] = -(x[0] * eye[0] + x[1] * eye[1] + x[2] * eye[2]);
    m[13] = -(y[0] * eye[0] + y[1] * eye[1] + y[2] * eye[2]);
    m[14] = -(z[0] * eye[0] + z[1] * eye[1] + z[2] * eye[2]);
    m[15] = 1;
}

void MTXMultVec(const float* m, const float* v, float* out) {
    // v is read into locals first, so out may be v.
    const float x = v[0], y = v[1], z = v[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

void QUATRotAxisRad(float* q, const float* axis, float radians) {
    float n[3];
    VECNormalize(axis, n);
    // The quaternion carries half the angle. Radians of π give w = cos(π/2) ≈ 0 and the vector
    // part equal to the unit axis.
    const float s = std::sin(radians * 0.5f);
    q[0] = n[0] * s;
    q[1] = n[1] * s;
    q[2] = n[2] * s;
    q[3] = std::cos(radians * 0.5f);
}

void MTXRotAxisRad(float* m, const float* axis, float radians) {
    float q[4];
    QUATRotAxisRad(q, axis, radians);
    MTXQuat(m, q);
}
