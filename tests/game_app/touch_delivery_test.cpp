// Platform touch events into the game's touch calls, seen by a recording sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/touch_delivery.h"

namespace {

// One sink call as recorded: its kind, each changed touch's current and previous location, the
// size of the event's all-touches set, and the touch object pointers, so identity can be compared
// across calls.
struct Call {
    std::string kind;
    std::vector<CGPoint> changed;
    std::vector<CGPoint> previous;
    size_t all = 0;
    std::vector<const UITouch*> ids;
};

// All four sink callbacks go through `record`, differing only in the kind string.
class Recorder : public host::TouchSink {
public:
    std::vector<Call> calls;
    void touchesBegan(NSSet* t, UIEvent* e) override { record("began", t, e); }
    void touchesMoved(NSSet* t, UIEvent* e) override { record("moved", t, e); }
    void touchesEnded(NSSet* t, UIEvent* e) override { record("ended", t, e); }
    void touchesCancelled(NSSet* t, UIEvent* e) override { record("cancelled", t, e); }

private:
    // Also checks that every delivered touch has a tap count of 1 and is present in the event's
    // all-touches set.
    void record(const char* kind, NSSet* t, UIEvent* e) {
        Call c{kind, {}, {}, e->allTouches->objects.size(), {}};
        for (const UITouch* u : t->objects) {
            c.changed.push_back(u->location);
            c.previous.push_back(u->previousLocation);
            c.ids.push_back(u);
            EXPECT_EQ(u->tapCount, 1);
            EXPECT_TRUE(e->allTouches->contains(u));  // the ended ones too
        }
        calls.push_back(c);
    }
};

// Phases as the tests use them: 0 began, 1 moved, 3 ended, 4 cancelled.
plat::TouchEvent ev(int32_t phase, int32_t id, float x, float y) { return {phase, id, x, y}; }

// Within one pass, an ended touch's previous location is where it began (x 10 to 12). The ended
// event still counts that finger, and the table is empty afterwards.
TEST(TouchDelivery, PressAndReleaseInOnePassGiveTwoCalls) {
    host::TouchTable table;
    Recorder r;
    table.deliver({ev(0, 0, 10, 20), ev(3, 0, 12, 22)}, r);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].kind, "began");
    EXPECT_EQ(r.calls[0].changed.size(), 1u);
    EXPECT_EQ(r.calls[1].kind, "ended");
    EXPECT_FLOAT_EQ(r.calls[1].changed[0].x, 12);
    EXPECT_FLOAT_EQ(r.calls[1].previous[0].x, 10);
    EXPECT_EQ(r.calls[1].all, 1u);
    EXPECT_EQ(table.live(), 0u);
}

// Fingers with the same phase in one pass share one call. The four-event pass gives one moved call
// with both fingers, then one ended call with both.
TEST(TouchDelivery, PinchBeginsWithTwoTouchesInOneCall) {
    host::TouchTable table;
    Recorder r;
    table.deliver({ev(0, 0, 100, 240), ev(0, 1, 220, 240)}, r);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].changed.size(), 2u);
    EXPECT_EQ(r.calls[0].all, 2u);
    table.deliver({ev(1, 0, 110, 240), ev(1, 1, 210, 240), ev(3, 0, 110, 240), ev(3, 1, 210, 240)}, r);
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[1].kind, "moved");
    EXPECT_EQ(r.calls[1].changed.size(), 2u);
    EXPECT_EQ(r.calls[2].kind, "ended");
    EXPECT_EQ(r.calls[2].changed.size(), 2u);
    EXPECT_EQ(r.calls[2].all, 2u);  // the ended fingers are in the event
    EXPECT_EQ(table.live(), 0u);
}

// Events for ids that were never down are dropped without a call. A second began for a live id is
// ignored and keeps the first location (10, not 50). In a mixed pass only the new finger is
// reported as changed, while all-touches counts both.
TEST(TouchDelivery, DuplicateBeganAndStrayEventsAreDropped) {
    host::TouchTable table;
    Recorder r;
    table.deliver({ev(1, 5, 1, 1), ev(3, 6, 1, 1), ev(4, 7, 1, 1)}, r);  // never down
    EXPECT_TRUE(r.calls.empty());
    table.deliver({ev(0, 0, 10, 10)}, r);
    table.deliver({ev(0, 0, 50, 50)}, r);  // second "began" for the same finger
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(table.locations().at(0).first, 10);
    table.deliver({ev(0, 0, 50, 50), ev(0, 1, 60, 60)}, r);  // only the new finger counts
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[1].changed.size(), 1u);
    EXPECT_FLOAT_EQ(r.calls[1].changed[0].x, 60);
    EXPECT_EQ(r.calls[1].all, 2u);
}

// `locations` is ordered by id, so id 2 comes before id 7 although 7 was delivered first.
// Cancelling id 7 leaves one finger live.
TEST(TouchDelivery, CancelEndsTheFingerAndOrderFollowsIds) {
    host::TouchTable table;
    Recorder r;
    table.deliver({ev(0, 7, 70, 70), ev(0, 2, 20, 20)}, r);
    const auto where = table.locations();
    ASSERT_EQ(where.size(), 2u);
    EXPECT_EQ(where[0].first, 20);  // id 2 before id 7
    table.deliver({ev(4, 7, 71, 71)}, r);
    EXPECT_EQ(r.calls.back().kind, "cancelled");
    EXPECT_EQ(table.live(), 1u);
    // The same finger object keeps identifying a finger from began to ended.
    table.deliver({ev(1, 2, 21, 21), ev(3, 2, 22, 22)}, r);
    // The moved and ended calls for id 2 hand over the same touch pointer.
    EXPECT_EQ(r.calls[r.calls.size() - 2].ids[0], r.calls.back().ids[0]);
}

// Consecutive events of one phase form one call, and each phase change starts a new one. Finger
// 0's two moves fall in one call, giving two changed entries for the same finger.
TEST(TouchDelivery, RunsSplitOnEveryPhaseChange) {
    host::TouchTable table;
    Recorder r;
    table.deliver({ev(0, 0, 1, 1), ev(1, 0, 2, 2), ev(1, 0, 3, 3), ev(0, 1, 4, 4), ev(3, 0, 5, 5)}, r);
    std::vector<std::string> kinds;
    for (const Call& c : r.calls) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"began", "moved", "began", "ended"}));
    EXPECT_EQ(r.calls[1].changed.size(), 2u);  // the same finger twice in one run
}

}  // namespace
