#pragma once
// The host's game clock: wall time since the loop began minus the stalls. A
// pass that comes more than 0.25 s after the previous one (a dragged window, a
// debugger, a slow disk) moves the game on by one frame instead of the gap,
// so the game never jumps ahead or runs a burst of catch-up ticks.
namespace host {

class GameClock {
public:
    static constexpr double kStallLimit = 0.25;
    static constexpr double kStallStep = 1.0 / 30.0;

    explicit GameClock(double wallStart = 0.0) : t0_(wallStart) {}

    // The game time for the wall clock value `now`; remembers it as the
    // previous pass's time.
    double advance(double now) {
        const double wall = now - t0_;
        double game = wall - skip_;
        if (game - prevGame_ > kStallLimit) {
            skip_ = wall - prevGame_ - kStallStep;
            game = wall - skip_;
        }
        prevGame_ = game;
        return game;
    }

    // The wall clock value at which the game clock reads `game`.
    double wallAt(double game) const { return game + skip_ + t0_; }

    double skipped() const { return skip_; }
    double previous() const { return prevGame_; }

private:
    double t0_;
    double skip_ = 0.0;
    double prevGame_ = 0.0;
};

}  // namespace host
