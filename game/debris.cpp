// One shard of a shattered meteor: flies outward, spins and shrinks away.
#include <cmath>

#include "game/data_tables.h"
#include "game/gl.h"
#include "game/meteos.h"
#include "ios/apple_random.h"

namespace {

// Draws 0..999, shifts it to -500..499 and scales it to about -0.5..0.5; a draw of 750 gives 0.25.
float centred() { return static_cast<float>(static_cast<long>(ios_random() % 1000) - 500) / 1000.0f; }

}  // namespace

void CDebris::create(const Vec3& p) {
    pos = p;
    stat_ = 1;
    vel.x = centred() / 30.0f;
    vel.z = centred() / 30.0f;
    vel.y = centred() / 30.0f;
    const Vec3 next{p.x + vel.x, p.y + vel.y, p.z + vel.z};
    // If one step would bring the shard nearer the origin, the whole velocity is negated; the
    // reversed step then lengthens the distance instead, so each shard heads outward.
    if (VECMag(p.data()) > VECMag(next.data())) vel = {-vel.x, -vel.y, -vel.z};
    axis.x = centred() * 0.5f;
    axis.y = centred() * 0.5f;
    axis.z = centred() * 0.5f;
    VECNormalize(axis.data(), axis.data());
    angle = 0;
    angSpeed = degToRad(static_cast<double>(ios_random() % 3 + 6));
    // Life starts between 1.0 and 1.59; calc() keeps the shard at full size while life is above 1.
    life = static_cast<float>(ios_random() % 60) / 100.0f + 1.0f;
}

void CDebris::calc() {
    life -= 0.02f;
    angle += angSpeed;
    pos.x += 2 * vel.x;
    pos.y += 2 * vel.y;
    pos.z += 2 * vel.z;
    float s;
    if (life < 0) {
        s = 0;
        stat_ = 0;
        life = 0;
    } else if (life > 1) {
        s = 0.2f;
    } else {
        // For life from 1 down to 0 this is 0.2(1 - cos(life·π/2)): 0.2 at 1, about 0.059 at 0.5,
        // and 0 at 0.
        s = 0.2f - 0.2f * std::sin(life * 3.14159265f / 2 + 3.14159265f / 2);
    }
    float t[16], sc[16], r[16];
    MTXTrans(t, pos.x, pos.y, pos.z);
    MTXScale(sc, s, s, s);
    MTXConcat(t, sc, t);
    MTXRotAxisRad(r, axis.data(), angle);
    MTXConcat(t, r, mtx);
}

// Sets no client arrays or capabilities of its own, so it draws with whatever state the caller has
// enabled.
void CDebris::draw() {
    const float* triangle = tables::f32(tables::kShardTriangle);
    const uint8_t* colors = tables::u8(tables::kShardColors);
    if (!triangle || !colors) return;
    glPushMatrix();
    glMultMatrixf(mtx);
    glVertexPointer(3, GL_FLOAT, 0, triangle);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glPopMatrix();
}
