/*
 * Checks a clock label without waiting for real seconds: timer events are handed straight to the
 * QTimer the label owns, so even a hundred hours of ticks run in a plain loop. The tests start the
 * clock, fire ticks and compare the displayed text with what the getters return. A tick can be
 * fired only while one is pending, so startTimer has to come before fire.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QTimerEvent>

#include "gui/util/Constants.h"
#include "gui/widgets/TimerLabel.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  // The clock's one timer: the only QTimer it owns.
  QTimer* timer() {
    const QList<QTimer*> timers = clock.findChildren<QTimer*>();
    EXPECT_EQ(timers.size(), 1);
    return timers.value(0);
  }

  // Makes the pending tick fire now, as the event loop would after 1000 ms.
  void fire(int times = 1) {
    for (int i = 0; i < times; ++i) {
      // Looked up again for each tick, because a QTimer that is started anew gets a new id and
      // ignores an event carrying the old one.
      QTimer* t = timer();
      ASSERT_TRUE(t->isActive()) << "no tick pending at tick " << i;
      QTimerEvent event(t->timerId());
      QCoreApplication::sendEvent(t, &event);
    }
  }

  QString shown() { return clock.findChildren<QLabel*>().value(1)->text(); }

  // Must be declared before the clock: members are destroyed in reverse order, so the clock leaves
  // its parent first and the parent never tries to delete a child that is not on the heap.
  QWidget parent;
  TimerLabel clock{&parent, "Time: "};
};

TEST_F(ClockTest, StartsStoppedShowingZero) {
  EXPECT_EQ(clock.size(), QSize(100, 70));
  parent.show();
  const QList<QLabel*> labels = clock.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[0]->text(), "Time: ");
  EXPECT_EQ(labels[1]->text(), "00:00:00");
  EXPECT_LT(labels[0]->x(), labels[1]->x());
  for (QLabel* l : labels) {
    EXPECT_EQ(l->font(), Constants::timer_font());
    EXPECT_EQ(l->palette().color(QPalette::WindowText), Constants::border_shadow);
    EXPECT_EQ(l->palette().color(QPalette::Window), QColor(Qt::white));
  }
  EXPECT_FALSE(timer()->isActive());
  EXPECT_EQ(clock.getTime(), 0);
}

TEST_F(ClockTest, TicksRollOverIntoMinutesAndHours) {
  struct Case {
    int ticks;
    QString text;
    int seconds;
    QString spelled;
  };
  const Case cases[] = {
      {1, "00:00:01", 1, "0 hours 0 minutes 1 seconds"},
      {9, "00:00:09", 9, "0 hours 0 minutes 9 seconds"},
      {10, "00:00:10", 10, "0 hours 0 minutes 10 seconds"},
      {11, "00:00:11", 11, "0 hours 0 minutes 11 seconds"},
      {59, "00:00:59", 59, "0 hours 0 minutes 59 seconds"},
      {60, "00:01:00", 60, "0 hours 1 minutes 0 seconds"},
      {65, "00:01:05", 65, "0 hours 1 minutes 5 seconds"},
      {599, "00:09:59", 599, "0 hours 9 minutes 59 seconds"},
      {600, "00:10:00", 600, "0 hours 10 minutes 0 seconds"},
      {3599, "00:59:59", 3599, "0 hours 59 minutes 59 seconds"},
      {3600, "01:00:00", 3600, "1 hours 0 minutes 0 seconds"},
      {3661, "01:01:01", 3661, "1 hours 1 minutes 1 seconds"},
      {35999, "09:59:59", 35999, "9 hours 59 minutes 59 seconds"},
      {36610, "10:10:10", 36610, "10 hours 10 minutes 10 seconds"},
  };
  for (const Case& c : cases) {
    // The clock still runs from the previous case, so the expected counts hold only if starting
    // again begins from zero.
    clock.startTimer();
    fire(c.ticks);
    EXPECT_EQ(shown(), c.text);
    EXPECT_EQ(clock.getTextTime(), c.text);
    EXPECT_EQ(clock.getTime(), c.seconds);
    EXPECT_EQ(clock.getTextTimePrint(), c.spelled);
  }
}

TEST_F(ClockTest, HoursHaveNoUpperBound) {
  clock.startTimer();
  fire(100 * 3600);
  EXPECT_EQ(shown(), "100:00:00");
  EXPECT_EQ(clock.getTime(), 360000);
}

TEST_F(ClockTest, EveryTickArmsTheNextOneSecondLater) {
  clock.startTimer();
  QTimer* t = timer();
  EXPECT_TRUE(t->isSingleShot());
  EXPECT_EQ(t->interval(), 1000);
  EXPECT_TRUE(t->isActive());
  // A single-shot timer goes inactive when it fires, so being active after three ticks shows that
  // the tick handler started it again.
  fire(3);
  EXPECT_TRUE(t->isActive());
}

TEST_F(ClockTest, RestartKeepsTheOldTimeUntilTheFirstTickAndOneChain) {
  clock.startTimer();
  fire(42);
  clock.stopTimer();
  clock.startTimer();
  clock.startTimer();
  EXPECT_EQ(shown(), "00:00:42");
  // Here the count and the label differ on purpose: the count is already 0 while the label shows
  // 42 until the next tick redraws it.
  EXPECT_EQ(clock.getTime(), 0);
  fire();
  EXPECT_EQ(shown(), "00:00:01");
  // Still a single timer, so a single tick per second.
  fire();
  EXPECT_EQ(shown(), "00:00:02");
}

TEST_F(ClockTest, StoppedClockKeepsItsTimeAndThePendingTickEndsTheChain) {
  clock.startTimer();
  fire(7);
  clock.stopTimer();
  // Stopping does not cancel the pending tick. That tick still fires, but neither counts nor arms
  // another, so the time stays at 7.
  EXPECT_TRUE(timer()->isActive());
  fire();
  EXPECT_EQ(shown(), "00:00:07");
  EXPECT_EQ(clock.getTime(), 7);
  EXPECT_FALSE(timer()->isActive());
}

}  // namespace
