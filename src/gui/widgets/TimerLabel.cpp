/*
 * Shows a caption beside a running clock and counts it up once a second. Each tick in run()
 * advances the counters, rewrites the label and arms the next tick, so the clock runs as a chain
 * that the halt flag breaks. startTimer() zeroes the counters before it arms the chain, while
 * resumeTimer() continues from the values left standing.
 */
#include "gui/widgets/TimerLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "gui/util/Background.h"
#include "gui/util/Constants.h"

namespace {
constexpr int WIDTH = 100;
constexpr int HEIGHT = 70;
constexpr int MARGIN_WIDTH = 1;
// The grid's default margin height.
constexpr int MARGIN_HEIGHT = 5;

QLabel* makeLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(Constants::timer_font());
  fillBackground(*label, Qt::white, Constants::border_shadow);
  return label;
}
}  // namespace

TimerLabel::TimerLabel(QWidget* parent, const QString& caption)
    : QWidget(parent), label(caption), layout(new QGridLayout(this)), tick(new QTimer(this)) {
  layout->setContentsMargins(MARGIN_WIDTH, MARGIN_HEIGHT, MARGIN_WIDTH, MARGIN_HEIGHT);
  layout->setHorizontalSpacing(0);
  layout->setVerticalSpacing(0);
  resize(WIDTH, HEIGHT);
  fillBackground(*this, Qt::white);

  llabel = makeLabel(this, label);
  ltext = makeLabel(this, text);
  layout->addWidget(llabel, 0, 0);
  layout->addWidget(ltext, 0, 1);

  tick->setSingleShot(true);
  tick->setInterval(TICK_MS);
  // The call is virtual, so a subclass's run() takes the ticks.
  connect(tick, &QTimer::timeout, this, [this] { run(); });
}

void TimerLabel::run() {
  // A stopped clock lets its last tick end the chain.
  if (halt) return;
  ++inc;
  // The tick after 59 carries: 00:00:59 becomes 00:01:00, and 00:59:59 becomes 01:00:00. Hours
  // have no carry and go on past 23.
  if (inc == 60) {
    inc = 0;
    seconds = 0;
    ++minutes;
    if (minutes == 60) {
      minutes = 0;
      ++hours;
    }
  } else {
    seconds = inc;
  }
  text = getTextTime();
  ltext->setText(text);
  scheduleTick();
}

// The text shown stays until the first tick, a second later.
void TimerLabel::startTimer() {
  inc = 0;
  minutes = 0;
  seconds = 0;
  hours = 0;
  halt = false;
  scheduleTick();
}

// Only sets the flag; a pending tick still fires, but run() then returns without counting or
// arming another. The counters keep their values for getTime().
void TimerLabel::stopTimer() {
  halt = true;
}

void TimerLabel::pauseTimer() {
  halt = true;
}

// Arming restarts the interval even if a tick was still pending, so the next count comes a full
// second after the resume.
void TimerLabel::resumeTimer() {
  halt = false;
  scheduleTick();
}

// Sets the second to go on from; minutes and hours stay. With 30 the label shows 31 at the next
// tick, and seconds keeps its old value until then.
void TimerLabel::resumeTimer(int n) {
  inc = n;
  resumeTimer();
}

QString TimerLabel::pad(int n) const {
  return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

QString TimerLabel::getTextTime() const {
  return pad(hours) + QStringLiteral(":") + pad(minutes) + QStringLiteral(":") + pad(seconds);
}

// The shown time in seconds: 01:02:03 gives 3600 + 120 + 3 = 3723.
int TimerLabel::getTime() const {
  return hours * 3600 + minutes * 60 + seconds;
}

QString TimerLabel::getTextTimePrint() const {
  return QString::number(hours) + QStringLiteral(" hours ") + QString::number(minutes) +
         QStringLiteral(" minutes ") + QString::number(seconds) + QStringLiteral(" seconds");
}

void TimerLabel::scheduleTick() {
  tick->start();
}
