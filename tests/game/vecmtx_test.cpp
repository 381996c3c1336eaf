// The vector, matrix and quaternion helpers: element order, aliasing, and the
// cases the game relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/vecmtx.h"

namespace {

// Compares all sixteen elements within tol; the rotation test passes 0 so that an expected exact
// result must match bit for bit.
void expectMatrix(const float* m, const float* want, float tol = 1e-6f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], want[i], tol) << "element " << i;
}

TEST(Matrices, TranslationAndScaleInColumnMajorOrder) {
    float m[16];
    MTXTrans(m, 1, 2, 3);
    // Column-major order puts the translation in elements 12 to 14, with 1 on the diagonal and in
    // element 15.
    const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    expectMatrix(m, t);
    MTXScale(m, 2, 3, 4);
    const float s[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    expectMatrix(m, s);
}

TEST(Matrices, ConcatMayWriteIntoEitherInputAndIgnoresBsLastRow) {
    float a[16], b[16], c[16];
    for (int i = 0; i < 16; ++i) {
        a[i] = static_cast<float>(i % 5) - 1.5f;
        b[i] = static_cast<float>((i * 3) % 7) * 0.5f;
    }
    // c comes from the untouched a and b and serves as the reference for the two aliased calls
    // below.
    MTXConcat(a, b, c);
    float intoA[16], intoB[16];
    std::memcpy(intoA, a, sizeof a);
    std::memcpy(intoB, b, sizeof b);
    // Writing into the first input must still give c, so MTXConcat cannot overwrite a before it
    // has read all of it.
    MTXConcat(intoA, b, intoA);
    MTXConcat(a, intoB, intoB);
    expectMatrix(intoA, c);
    expectMatrix(intoB, c);
    float b2[16];
    std::memcpy(b2, b, sizeof b);
    // Elements 3, 7, 11 and 15 form the last row in column-major order; c2 still equals c, so
    // MTXConcat never reads that row of b.
    b2[3] = 9;
    b2[7] = -9;
    b2[11] = 4;
    b2[15] = 7;
    float c2[16];
    MTXConcat(a, b2, c2);
    expectMatrix(c2, c);
}

TEST(Matrices, RotationsAboutTheAxesByLetter) {
    float m[16], upper[16];
    MTXRotRad(m, 'y', 0.7f);
    // Upper and lower case axis letters must give the same matrix.
    MTXRotRad(upper, 'Y', 0.7f);
    expectMatrix(m, upper);
    // A quarter turn about z takes x to y.
    MTXRotRad(m, 'z', 1.5707963f);
    const float x[3] = {1, 0, 0};
    float out[3];
    MTXMultVec(m, x, out);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 1, 1e-6);
    // About x, y goes to z; about y, z goes to x.
    MTXRotRad(m, 'x', 1.5707963f);
    const float y[3] = {0, 1, 0};
    MTXMultVec(m, y, out);
    EXPECT_NEAR(out[2], 1, 1e-6);
    MTXRotRad(m, 'y', 1.5707963f);
    const float z[3] = {0, 0, 1};
    MTXMultVec(m, z, out);
    EXPECT_NEAR(out[0], 1, 1e-6);
    // A letter other than x, y or z yields a matrix with every element zero except element 15,
    // which is 1.
    MTXRotRad(m, 'w', 0.3f);
    const float only15[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    expectMatrix(m, only15, 0);
}

TEST(Quaternions, AxisLengthDoesNotMatterAndMatchesTheAxisRotation) {
    const float unit[3] = {0, 1, 0}, longer[3] = {0, 2, 0};
    float q1[4], q2[4];
    QUATRotAxisRad(q1, unit, 0.9f);
    QUATRotAxisRad(q2, longer, 0.9f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(q1[i], q2[i]);
    float fromQ[16], fromAxis[16];
    // The axis-angle quaternion about unit y must turn into the same matrix as MTXRotRad about 'y'
    // with the same angle.
    MTXQuat(fromQ, q1);
    MTXRotRad(fromAxis, 'y', 0.9f);
    expectMatrix(fromQ, fromAxis);
    // A quaternion that is not of unit length still gives a pure rotation.
    const float doubled[4] = {2 * q1[0], 2 * q1[1], 2 * q1[2], 2 * q1[3]};
    MTXQuat(fromQ, doubled);
    expectMatrix(fromQ, fromAxis);
}

TEST(Matrices, LookAtMapsTheEyeToTheOriginAndTheTargetAhead) {
    const float eye[3] = {0, 0, 10}, up[3] = {0, 1, 0}, target[3] = {0, 0, 0};
    float m[16];
    MTXLookAt(m, eye, up, target);
    float out[3];
    MTXMultVec(m, eye, out);
    for (float v : out) EXPECT_NEAR(v, 0, 1e-5);
    MTXMultVec(m, target, out);
    // The target sits 10 units in front of the eye and lands at z = -10, so the view looks down
    // negative z.
    EXPECT_NEAR(out[2], -10, 1e-5);
    const float right[3] = {1, 0, 0};
    MTXMultVec(m, right, out);
    EXPECT_NEAR(out[0], 1, 1e-5);
    // Element 3 is 0 and element 15 is 1, so the bottom row stays affine.
    EXPECT_EQ(m[3], 0);
    EXPECT_EQ(m[15], 1);
}

TEST(Vectors, VerticalPointsAwayFromUpInTheTangentPlane) {
    const float up[3] = {0, 1, 0}, origin[3] = {0, 0, 0};
    const float n[3] = {0.6f, 0.0f, 0.8f};
    float t[3];
    VECGetVertical(up, origin, n, t);
    // n (n . up) - up = -up for a direction on the equator.
    EXPECT_NEAR(t[0], 0, 1e-6);
    EXPECT_NEAR(t[1], -1, 1e-6);
    EXPECT_NEAR(t[2], 0, 1e-6);
    float c[3];
    const float a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    VECCrossProduct(a, b, c);
    EXPECT_EQ(c[2], 1);
    // (0,0,1) x (0,1,0) = (-1,0,0); c is both input and output, so every input component must be
    // read before any output is written.
    VECCrossProduct(c, b, c);  // aliasing the output
    EXPECT_EQ(c[0], -1);
    EXPECT_FLOAT_EQ(VECDistance(a, b), std::sqrt(2.0f));
    float zero[3] = {0, 0, 0};
    VECNormalize(zero, zero);
    EXPECT_FALSE(std::isfinite(zero[0])) << "a zero vector is not guarded against";
}

}  // namespace
