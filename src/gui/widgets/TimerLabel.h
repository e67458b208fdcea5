#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// The elapsed-time clock under the button bar: a caption and "hh:mm:ss",
// advanced by a one-shot 1000 ms timer that each tick re-arms.
class TimerLabel : public QWidget {
  Q_OBJECT

 public:
  TimerLabel(QWidget* parent, const QString& caption);

  virtual void run();
  virtual void startTimer();
  virtual void stopTimer();
  virtual void pauseTimer();
  virtual void resumeTimer();
  virtual void resumeTimer(int n);
  virtual QString pad(int n) const;
  virtual QString getTextTime() const;
  virtual int getTime() const;
  virtual QString getTextTimePrint() const;
};
