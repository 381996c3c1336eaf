#pragma once
// Vector, matrix and quaternion helpers over plain float arrays, as the game's
// objects call them: matrices are 16 floats in column-major order (row r,
// column c at index 4c + r; translation at 12..14), quaternions (x, y, z, w),
// angles in radians. Single precision, no allocation, outputs may alias inputs.

struct Vec3 {
    float x, y, z;
    float* data() { return &x; }
    const float* data() const { return &x; }
};
static_assert(sizeof(Vec3) == 12);

struct Color4f {
    float r, g, b, a;
};
static_assert(sizeof(Color4f) == 16);

// out = a + b.
void VECAdd(const float* a, const float* b, float* out);
// out = v / |v|; a zero vector gives non-finite components.
void VECNormalize(const float* v, float* out);
// out = a x b.
void VECCrossProduct(const float* a, const float* b, float* out);
float VECMag(const float* v);
float VECDistance(const float* a, const float* b);
// With u = p1 - p0 and v = p1 - p2: out = v x (u x v), not normalised.
void VECGetVertical(const float* p0, const float* p1, const float* p2, float* out);

// Copies 16 floats; nothing when src and dst are the same array.
void MTXCopy(const float* src, float* dst);
// out = a x b, b's fourth row taken as (0, 0, 0, 1). out may alias a or b.
void MTXConcat(const float* a, const float* b, float* out);
void MTXTrans(float* m, float x, float y, float z);
void MTXScale(float* m, float x, float y, float z);
// Rotation about 'x', 'y' or 'z' (either case) from a sine and cosine; any other
// letter leaves a matrix that is zero except element 15.
void MTXRotTrig(float* m, char axis, float sine, float cosine);
void MTXRotRad(float* m, char axis, float radians);
// Rotation matrix of q (need not be of unit length).
void MTXQuat(float* m, const float* q);
// View matrix looking from eye toward target with the up direction up.
void MTXLookAt(float* m, const float* eye, const float* up, const float* target);
// out = first three components of M x (v, 1), no perspective divide.
void MTXMultVec(const float* m, const float* v, float* out);
// q = (axis / |axis| x sin(r/2), cos(r/2)).
void QUATRotAxisRad(float* q, const float* axis, float radians);

// The rotation about `axis` by `radians` as a matrix (MTXQuat of QUATRotAxisRad).
void MTXRotAxisRad(float* m, const float* axis, float radians);
// Degrees kept by the game become radians in double precision, then float.
inline float degToRad(double degrees) { return static_cast<float>(degrees * 3.141592653589793 / 180.0); }
