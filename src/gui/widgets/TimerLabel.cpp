#include "gui/widgets/TimerLabel.h"

// Placeholder until the clock is built.
TimerLabel::TimerLabel(QWidget* parent, const QString&) : QWidget(parent) {}
void TimerLabel::run() {}
void TimerLabel::startTimer() {}
void TimerLabel::stopTimer() {}
void TimerLabel::pauseTimer() {}
void TimerLabel::resumeTimer() {}
void TimerLabel::resumeTimer(int) {}
QString TimerLabel::pad(int n) const {
  return QString::number(n);
}
QString TimerLabel::getTextTime() const {
  return {};
}
int TimerLabel::getTime() const {
  return 0;
}
QString TimerLabel::getTextTimePrint() const {
  return {};
}
