// The animated backdrop: star field, core scene or procedural sphere, the chick's flights
// and its feathers; everything advances on the frame clock.
#include "ui/Background.h"

#include <algorithm>
#include <cmath>

#include <SDL3/SDL.h>

#include "ui/Gfx.h"
#include "ui/Theme.h"

namespace oui {

namespace {
// A fixed seed makes star positions and flight timings the same on every run. reseedForTests
// restarts that same sequence.
std::mt19937& generator() {
    static std::mt19937 g(5489u);
    return g;
}
// The core scene's square and the sphere's centre and radius, in the coordinates the drawing calls
// take. toPixels converts the core square for the scene.
constexpr float kCoreX = 650, kCoreY = 360, kCoreSize = 440, kCentreX = 870, kCentreY = 580, kSphereR = 118.8f;
}  // namespace

Background& background() {
    static Background b;
    return b;
}

void Background::reseedForTests() { generator().seed(5489u); }

float Background::rnd(float lo, float hi) {
    // Maps a 32-bit draw onto [0, 1). In float, the top draws round up to exactly 1 (4294967295 /
    // 4294967296 gives 1.0f), so the next line pulls u below 1 and hi is never returned.
    float u = float(generator()()) / 4294967296.0f;
    if (u >= 1.0f) u = std::nextafter(1.0f, 0.0f);
    return lo + (hi - lo) * u;
}

void Background::reset(bool wantScene) {
    // Stars are made only on the first reset. Later resets keep the same field and only restart
    // the scene.
    if (stars.empty()) {
        stars.reserve(420);
        for (int i = 0; i < 420; ++i) {
            Star s;
            s.x = rnd(-700, 1660);
            s.y = rnd(-400, 1040);
            // Drawn for every star, big or not, so each star consumes the same number of draws and
            // the stars after it do not depend on which ones are big.
            const float small = rnd(0.8f, 2.2f);
            s.phase = rnd(0, 6.28f);
            s.speed = rnd(0.6f, 2.4f);
            s.angle = rnd(0, 6.28f);
            // Indexes 0, 26, 52 up to 416 are big: 17 of the 420 stars, drawn as star shapes
            // rather than squares.
            s.big = i % 26 == 0;
            s.size = s.big ? rnd(7, 13) : small;
            stars.push_back(s);
        }
    }
    // A started scene is shut down before it may be started again, so a reset never leaves an
    // earlier scene running.
    if (sceneStarted) {
        scene.shutdown();
        sceneStarted = false;
    }
    useScene = false;
    // Without the core at start-up, its first showing (after an import) would pay for the
    // driver's resolve in that frame; a core shown at start-up pays for it there.
    if (!resolvePrepared && !wantScene) scene.prepareResolve();
    // Set after the first reset either way, so prepareResolve runs at most once, and only when
    // that first reset does not start the scene.
    resolvePrepared = true;
    if (wantScene) {
        sceneStarted = true;
        // sceneStarted is set even when init fails, so shutdown() still calls scene.shutdown().
        // Only useScene follows init's result.
        useScene = scene.init();
        SDL_Log("oui: 3D core background %s", useScene ? "ready" : "not available (procedural sphere)");
    }
    // fade restarts at 0 and update() eases it towards fadeTarget, so the core or sphere fades in
    // after each reset.
    fade = 0;
}

bool Background::chickShown() const {
    const Theme& t = theme();
    // The chick flies only when the theme is real, is not the fallback, and has loaded its
    // texture.
    return t.real && !t.fallback && t.chickTex.id != 0;
}

void Background::chickAt(double time, float& x, float& y) const {
    const RectF v = gfx().visible();
    const double t = time - flightStart;
    // The flight starts 60 units beyond the edge it enters from, so the chick comes in from off
    // screen.
    const float x0 = flightDir > 0 ? v.x - 60 : v.x + v.w + 60;
    // rocketTime squared both speeds the chick along its direction and lifts it. After 0.5 s of
    // rocket it has moved a further 150 units along x and risen 75.
    x = x0 + flightDir * float(t * flightSpeed + 600.0 * rocketTime * rocketTime);
    y = flightY + 14 * std::sin(float(2.2 * t)) - 300 * rocketTime * rocketTime;
}

void Background::update(double now, double dt, bool frozen) {
    lastTime = now;
    // Each frame closes 1.5·dt of the remaining gap, capped at the whole gap; at 60 frames a
    // second that is 2.5% a frame. This runs even when frozen.
    fade += (fadeTarget - fade) * std::min(float(1.5 * dt), 1.0f);
    // Frozen stops the spin, the scene ticks, flights and feathers, but not the fade.
    if (frozen) return;
    // Spin energy decays by 1.5 per second. The base 0.18 rad/s keeps the sphere turning when the
    // energy is gone.
    spinEnergy = std::max(0.0f, spinEnergy - float(1.5 * dt));
    spinAngle += (0.8f * spinEnergy + 0.18f) * float(dt);
    if (useScene) {
        tickDebt += dt;
        int ticks = 0;
        // The scene runs at a fixed 30 ticks a second and catches up at most 4 ticks in one frame.
        while (tickDebt >= 1.0 / 30.0 && ticks < 4) {
            scene.tick();
            tickDebt -= 1.0 / 30.0;
            ++ticks;
            ++ticksRun;
        }
        // If 4 ticks ran and more than 0.2 s is still owed, the debt is dropped, so a stall does
        // not fast-forward the scene over many frames.
        if (ticks == 4 && tickDebt > 0.2) tickDebt = 0;
    }
    if (chickShown()) {
        // A negative flightStart means no flight is under way. A new one starts at the first
        // update at or after nextFlight.
        if (flightStart < 0 && now >= nextFlight) {
            flightStart = now;
            flightDir = rnd(0, 1) < 0.5f ? 1.0f : -1.0f;
            flightY = rnd(60, 200);
            flightSpeed = rnd(70, 110);
            rocketTime = 0;
        }
        if (flightStart >= 0) {
            if (rocketTime > 0) rocketTime += float(dt);
            float x, y;
            chickAt(now, x, y);
            // A feather drops with chance 3·dt each frame, about 3 a second at any frame rate
            // while 3·dt stays below 1.
            if (3 * dt > rnd(0, 1)) {
                Feather f;
                f.x = x;
                f.y = y;
                f.vx = -flightDir * rnd(10, 30);
                f.vy = rnd(-10, 20);
                f.angle = rnd(0, 6.28f);
                f.life = 1.6f;
                feathers.push_back(f);
            }
            const RectF v = gfx().visible();
            // The flight ends 80 units past the far edge, or above the top once the rocket has
            // lifted the chick. The next flight comes 45 to 110 s later.
            const bool gone = (flightDir > 0 && x > v.x + v.w + 80) || (flightDir < 0 && x < v.x - 80) || y < v.y - 80;
            if (gone) {
                flightStart = -1;
                nextFlight = now + rnd(45, 110);
            }
        }
    }
    for (Feather& f : feathers) {
        // Feathers fall with a pull of 12 units/s² and spin at 1 rad/s. Each is removed once its
        // life reaches 0.
        f.vy += 12 * float(dt);
        f.angle += float(dt);
        f.x += f.vx * float(dt);
        f.y += f.vy * float(dt);
        f.life -= float(dt);
    }
    feathers.erase(std::remove_if(feathers.begin(), feathers.end(), [](const Feather& f) { return f.life <= 0; }),
                   feathers.end());
}

bool Background::click(float x, float y) {
    // Only a chick in plain flight can be clicked; clicks during the rocket are ignored.
    if (flightStart < 0 || rocketTime > 0) return false;
    float cx, cy;
    // The hit test uses lastTime, the clock of the last update, to find where the chick was.
    chickAt(lastTime, cx, cy);
    // The hit box is 68 by 56 units around the chick's centre.
    if (std::fabs(x - cx) >= 34 || std::fabs(y - cy) >= 28) return false;
    // Any positive value starts the rocket; update() then grows it by dt each frame.
    rocketTime = 0.001f;
    theme().sndRocket();
    for (int i = 0; i < 6; ++i) {
        Feather f;
        f.x = cx;
        f.y = cy;
        f.vx = rnd(-60, 60);
        f.vy = rnd(-60, 10);
        f.angle = rnd(0, 6.28f);
        f.life = 2;
        feathers.push_back(f);
    }
    return true;
}

void Background::kick(float amount) {
    // Spin energy is capped at 4, so kicks can raise the sphere's spin to at most 0.8·4 + 0.18 =
    // 3.38 rad/s.
    spinEnergy = std::min(spinEnergy + amount, 4.0f);
    if (useScene) scene.kick(amount);
}

void Background::shutdown() {
    if (sceneStarted) scene.shutdown();
    useScene = false;
    sceneStarted = false;
}

void Background::draw(double now) {
    Gfx& g = gfx();
    Theme& t = theme();
    const RectF v = g.visible();
    for (const Star& s : stars) {
        // Stars more than 20 units outside the visible area are skipped.
        if (s.x < v.x - 20 || s.x > v.x + v.w + 20 || s.y < v.y - 20 || s.y > v.y + v.h + 20) continue;
        // e runs from 0.1 to 1.0 as the sine swings between -1 and 1; each star has its own speed
        // and phase.
        const float e = 0.55f + 0.45f * std::sin(float(now) * s.speed + s.phase);
        if (s.big)
            t.star(s.x, s.y, s.size, Color{255, 255, 255, 255}.fade(0.35f + 0.4f * e), s.angle, Blend::Normal);
        else
            g.fillF(s.x - s.size / 2, s.y - s.size / 2, s.size, s.size,
                    Color{255, 255, 255, 255}.fade(0.25f + 0.6f * e));
    }
    const float vis = std::clamp(fade, 0.0f, 1.0f);
    if (useScene) {
        int px, py, pw, ph;
        g.toPixels({kCoreX, kCoreY, kCoreSize, kCoreSize}, px, py, pw, ph);
        scene.render(px, py, pw, ph, vis);
        // The 2D drawing state is set up again after the scene has rendered, before the feathers
        // and chick are drawn.
        g.begin2DState();
    } else {
        drawSphere(kCentreX, kCentreY, kSphereR, 0.85f * vis);
    }
    // Feathers and the chick need a real, non-fallback theme. The stars and the core above are
    // drawn regardless.
    if (!(t.real && !t.fallback)) return;
    if (t.featherTex.id != 0)
        for (const Feather& f : feathers)
            g.drawCentered(t.featherTex, f.x, f.y, 14, 15, f.angle, Color{255, 255, 255, 255}.fade(std::min(f.life, 1.0f)),
                           Blend::Normal);
    if (flightStart >= 0 && t.chickTex.id != 0) {
        float x, y;
        chickAt(now, x, y);
        const bool rocket = rocketTime > 0 && t.rocketTex.id != 0;
        const Tex& tex = rocket ? t.rocketTex : t.chickTex;
        const float w = 1.5f * float(tex.w), h = 1.5f * float(tex.h);
        // The glow sits behind the rocket, offset by 0.75 of the rocket's width against the
        // direction of flight.
        if (rocket) t.glow(x - flightDir * 0.75f * w, y + 2, 46, pal::pink.fade(0.7f));
        // Mirrored when flying right: a negative width flips the quad.
        g.drawCentered(tex, x, y, flightDir > 0 ? -w : w, h, 0, Color{255, 255, 255, 255}, Blend::Normal);
    }
}

void Background::drawSphere(float cx, float cy, float r, float a) {
    if (a <= 0) return;
    Gfx& g = gfx();
    // A dark disc slightly wider than the sphere covers the stars behind it, with alpha 200·a.
    g.fillEllipse(cx, cy, 1.02f * r, 1.02f * r, Color{0, 0, 0, uint8_t(int(200 * a))}, 64);
    theme().glow(cx, cy, 2.6f * r, pal::purple.fade(0.22f * a));
    const float ca = std::cos(spinAngle), sa = std::sin(spinAngle);
    // ct and st act as the cosine and sine of a fixed tilt, applied after the spin about the
    // vertical axis.
    const float ct = 0.9130889f, st = 0.40776044f;
    auto project = [&](float x, float y, float z, float& sx, float& sy, float& depth) {
        // The point is first spun about the y axis. The tilt then mixes y with the spun z for the
        // screen height and for the depth.
        const float xr = x * ca + z * sa, zr = -x * sa + z * ca;
        sx = cx + r * xr;
        sy = cy + r * (y * ct - zr * st);
        depth = zr * ct + y * st;
    };
    auto lerp = [](Color p, Color q, float k) {
        auto m = [k](uint8_t u, uint8_t w) { return uint8_t(std::lround(u + (w - u) * k)); };
        return Color{m(p.r, q.r), m(p.g, q.g), m(p.b, q.b), m(p.a, q.a)};
    };
    auto segment = [&](float x0, float y0, float z0, float x1, float y1, float z1, Color c) {
        float ax, ay, ad, bx, by, bd;
        project(x0, y0, z0, ax, ay, ad);
        project(x1, y1, z1, bx, by, bd);
        const float d = (ad + bd) / 2;
        // Segments with a mean depth above 0 are drawn thicker. Alpha runs from 0.25·a at depth -1
        // up to a at depth 1.
        g.line(ax, ay, bx, by, d > 0 ? 1.3f : 1.0f, c.fade(a * (0.25f + 0.75f * (d + 1) / 2)));
    };
    constexpr float kDeg = 3.14159265f / 180;
    // Eight latitude rings from -70 to 70 degrees in 20-degree steps (i = 1 to 8), so the poles
    // get no ring.
    for (int i = 1; i <= 8; ++i) {
        const float lat = (float(i) * 20 - 90) * kDeg, y = std::sin(lat), rr = std::cos(lat);
        const Color c = lerp(pal::pink, pal::purple, float(i) / 9);
        for (int k = 0; k < 40; ++k) {
            const float a0 = float(k) / 40 * 6.2831853f, a1 = float(k + 1) / 40 * 6.2831853f;
            segment(rr * std::cos(a0), y, rr * std::sin(a0), rr * std::cos(a1), y, rr * std::sin(a1), c);
        }
    }
    // There are 14 meridians, 180/14 degrees apart. Each is a full circle, so together they cover
    // both halves of the sphere.
    for (int m = 0; m < 14; ++m) {
        const float lon = float(m) * 180 / 14 * kDeg, cl = std::cos(lon), sl = std::sin(lon);
        for (int k = 0; k < 40; ++k) {
            const float a0 = float(k) / 40 * 6.2831853f, a1 = float(k + 1) / 40 * 6.2831853f;
            const float y0 = std::sin(a0), y1 = std::sin(a1), h0 = std::cos(a0), h1 = std::cos(a1);
            // Meridian colour follows height: pink at y = -1, purple at y = 1.
            segment(h0 * cl, y0, h0 * sl, h1 * cl, y1, h1 * sl, lerp(pal::pink, pal::purple, (1 + y0) / 2));
        }
    }
}

}  // namespace oui
