#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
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

  static constexpr int TICK_MS = 1000;

 private:
  void scheduleTick();

  int inc = 0;
  int seconds = 0;
  int minutes = 0;
  int hours = 0;
  bool halt = false;
  QString label;
  QString text = QStringLiteral("00:00:00");
  QLabel* llabel;
  QLabel* ltext;
  QGridLayout* layout;
  // The one pending tick; arming it again replaces it, so there is never a second chain.
  QTimer* tick;
};
