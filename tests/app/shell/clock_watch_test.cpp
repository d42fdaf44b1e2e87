/*
 * Drives the clock watch with a wall clock and an elapsed clock that the test moves by hand. The
 * cases check three things: a jump of the wall clock against the elapsed one sets clock_changed,
 * and two such jumps still add only one R to the marks. Small drift, or both clocks jumping
 * together, marks nothing. The watch's timer fires every second.
 */
#include "app/shell/clock_watch.h"

#include <QTest>

#include "tests/app/shell/document_test_support.h"

namespace billora {

using document_test::Window;

namespace {

// Clocks the test moves by hand; the watch owns them, the test steers them.
struct HandClocks : WatchedClocks {
  // HandClocks keeps only a pointer to this Time, so after the watch takes ownership of the clocks
  // the test can still move them.
  struct Time {
    std::int64_t wall = 1'700'000'000'000;
    std::int64_t elapsed = 5'000;
  };
  explicit HandClocks(Time* time) : time(time) {}
  std::int64_t WallMs() const override { return time->wall; }
  std::int64_t ElapsedMs() const override { return time->elapsed; }
  Time* time;
};

// Both clocks advance one second and the wall clock also moves by wall_extra; for example,
// -3,600,000 moves the wall back 3,599,000 ms while elapsed goes forward 1,000 ms.
void Tick(ClockWatch& watch, HandClocks::Time& time,
          std::int64_t wall_extra = 0) {
  time.wall += 1000 + wall_extra;
  time.elapsed += 1000;
  watch.Check();
}

}  // namespace

class ClockWatchTest : public QObject {
  Q_OBJECT

 private slots:
  void TwoClockChangesLeaveOneR() {
    Window window;
    ProgramState& state = window.state();
    state.irregularity_marks = "D";
    HandClocks::Time time;
    ClockWatch& watch = window.commands().clock_watch();
    watch.SetClocks(std::make_unique<HandClocks>(&time));
    Tick(watch, time);
    QVERIFY(!state.clock_changed);

    Tick(watch, time, -3'600'000);  // set back an hour
    QVERIFY(state.clock_changed);
    Tick(watch, time);
    Tick(watch, time, 120'000);  // and forward two minutes
    QCOMPARE(state.irregularity_marks, std::string("DR"));
  }

  void ClocksRunningTogetherMarkNothing() {
    Window window;
    HandClocks::Time time;
    ClockWatch& watch = window.commands().clock_watch();
    watch.SetClocks(std::make_unique<HandClocks>(&time));
    // The wall clock drifts by +400 ms and -300 ms on alternate ticks, and none of these small
    // differences counts as a clock change.
    for (int i = 0; i < 30; ++i) Tick(watch, time, i % 2 == 0 ? 400 : -300);
    time.wall += 30'000;  // a blocked event loop: both clocks moved on
    time.elapsed += 30'000;
    watch.Check();
    QVERIFY(!window.state().clock_changed);
    QVERIFY(window.state().irregularity_marks.empty());
  }

  void WatchesOnceASecond() {
    Window window;
    const QTimer& timer = window.commands().clock_watch().timer();
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 1000);
  }
};

}  // namespace billora

QTEST_MAIN(billora::ClockWatchTest)
#include "clock_watch_test.moc"
