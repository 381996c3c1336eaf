// The core's 92 panels: built on a dodecahedron and its faces, turned and scattered.
#include <cmath>

#include "game/core.h"
#include "game/data_tables.h"

namespace {

// The dodecahedron's 20 vertices in four rings of five.
struct Dodecahedron {
    // The vertices lie in four rings of five. The caps have radius 1 at z = ∓φ²/2, and the middle
    // rings have radius φ at z = ∓1/(2φ). The upper middle ring is offset 36 degrees and the top
    // cap 180 degrees.
    Vec3 v[20];
    Dodecahedron() {
        const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
        const double pi = 3.141592653589793;
        for (int k = 0; k < 5; ++k) {
            const double a = 72.0 * k * pi / 180.0;
            const double b = (36.0 + 72.0 * k) * pi / 180.0;
            const double c = (180.0 + 72.0 * k) * pi / 180.0;
            v[k] = {float(std::cos(a)), float(std::sin(a)), float(-phi * phi / 2.0)};
            v[5 + k] = {float(phi * std::cos(a)), float(phi * std::sin(a)), float(-1.0 / (2.0 * phi))};
            v[10 + k] = {float(phi * std::cos(b)), float(phi * std::sin(b)), float(1.0 / (2.0 * phi))};
            v[15 + k] = {float(std::cos(c)), float(std::sin(c)), float(phi * phi / 2.0)};
        }
    }
};

const Dodecahedron& dodecahedron() {
    // The function-local static is built once, on the first call.
    static const Dodecahedron d;
    return d;
}

void add(Vec3& a, const Vec3& b, float s) {
    a.x += b.x * s;
    a.y += b.y * s;
    a.z += b.z * s;
}

}  // namespace

// Panels 0 to 19 sit on the vertices. Face f adds its centre at 20 + 6f and five more at 20 + 6f +
// 1 to 5, so 20 + 12 · 6 fills all 92. The reset first leaves every panel of a skipped face at
// stat 0, and calc and draw skip stat 0.
void CCore::buildPanels() {
    for (auto& p : panels) p = CPanel{};
    const Vec3* v = dodecahedron().v;
    Texture2D* tex = textures[kPanel];
    for (int i = 0; i < 20; ++i) initPanel(i, v[i].data(), tex);
    const uint8_t* faces = tables::u8(tables::kDodecaFaces);
    // Without the face table, only the 20 vertex panels exist.
    if (!faces) return;
    for (int f = 0; f < 12; ++f) {
        const uint8_t* idx = faces + 5 * f;
        // The faces come from the user's executable: an index past the 20
        // vertices leaves that face without panels instead of reading past the table.
        bool usable = true;
        for (int j = 0; j < 5; ++j) usable = usable && idx[j] < 20;
        if (!usable) continue;
        Vec3 c{0, 0, 0};
        for (int j = 0; j < 5; ++j) add(c, v[idx[j]], 1.0f);
        c = {c.x / 5, c.y / 5, c.z / 5};
        initPanel(20 + 6 * f, c.data(), tex);
        for (int j = 1; j <= 5; ++j) {
            const Vec3& a = v[idx[j - 1]];
            // j % 5 turns j = 5 into 0, so the fifth edge joins idx[4] back to idx[0].
            const Vec3& b = v[idx[j % 5]];
            const Vec3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
            Vec3 p = c;
            // Each edge panel sits 55 percent of the way from the face centre to the edge's
            // midpoint.
            p.x += 0.55f * (mid.x - c.x);
            p.y += 0.55f * (mid.y - c.y);
            p.z += 0.55f * (mid.z - c.z);
            initPanel(20 + 6 * f + j, p.data(), tex);
        }
    }
}

void CCore::initPanel(int index, const float* direction, Texture2D* texture) {
    // An index outside 0 to 91 is ignored.
    if (index < 0 || index >= kPanels) return;
    CPanel& p = panels[index];
    p.stat = 1;
    p.tex = texture;
    VECNormalize(direction, p.pos.data());
    const Vec3 n = p.pos;
    MTXMultVec(rotMtx[0], n.data(), p.rpos.data());

    const float* up = tables::f32(tables::kPanelUp);
    const float* origin = tables::f32(tables::kPanelOrigin);
    const float upDefault[3] = {0, 1, 0}, originDefault[3] = {0, 0, 0};
    Vec3 t;
    // t comes from the up and origin tables, or from (0, 1, 0) and the origin if a lookup is null.
    // b is n turned a quarter turn about t.
    VECGetVertical(up ? up : upDefault, origin ? origin : originDefault, n.data(), t.data());
    VECNormalize(t.data(), t.data());
    float r[16];
    MTXRotAxisRad(r, t.data(), -1.5707963267948966f);
    Vec3 b;
    MTXMultVec(r, n.data(), b.data());
    VECNormalize(b.data(), b.data());

    // The corners are n plus or minus 0.15 along t and along b. Corners 0 and 1 lie on the +t side
    // and corners 2 and 3 on the −t side, with −b before +b in each pair.
    Vec3 a = n, e = n;
    add(a, t, -0.15f);
    add(e, t, 0.15f);
    p.corners[0] = e;
    add(p.corners[0], b, -0.15f);
    p.corners[1] = e;
    add(p.corners[1], b, 0.15f);
    p.corners[2] = a;
    add(p.corners[2], b, -0.15f);
    p.corners[3] = a;
    add(p.corners[3], b, 0.15f);
    for (int k = 0; k < 4; ++k) {
        // The offsets are relative to the centre, for drawing through mtx once dead. Every normal
        // is n, so each panel is shaded flat.
        p.offsets[k] = {p.corners[k].x - n.x, p.corners[k].y - n.y, p.corners[k].z - n.z};
        p.normals[k] = n;
    }
}

void CCore::calcStars() {
    const bool dead = isDead();
    for (auto& p : panels) {
        if (p.stat == 0) continue;
        // A dead panel moves by flyVel each tick and turns further about its spinAxis. Its mtx is
        // the translation to flyPos concatenated with that rotation.
        if (dead) {
            add(p.flyPos, p.flyVel, 1.0f);
            p.spin += p.spinSpeed;
            float t[16], r[16];
            MTXTrans(t, p.flyPos.x, p.flyPos.y, p.flyPos.z);
            MTXRotAxisRad(r, p.spinAxis.data(), p.spin);
            MTXConcat(t, r, p.mtx);
        }
        // rpos is refreshed for every live panel. After death calc stops turning rotMtx[0], so
        // rpos then stops changing.
        MTXMultVec(rotMtx[0], p.pos.data(), p.rpos.data());
    }
}
