#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

// Fails the running test, and ends the dialog, when a modal dialog that no
// test driver is handling stays open longer than the grace time. Without it a
// dialog that nobody answers blocks its test for good. The test main keeps one
// on the application; its timer runs inside nested modal loops too.
class ModalWatchdog : public QObject {
  Q_OBJECT

 public:
  ModalWatchdog(std::chrono::milliseconds grace, QObject* parent);

  std::chrono::milliseconds grace() const { return grace_; }
  void setGrace(std::chrono::milliseconds grace) { grace_ = grace; }

  // While it lives, the dialog is in a test driver's hands and the watchdog
  // leaves it alone, however long the driver takes.
  class Planned {
   public:
    explicit Planned(QWidget& dialog);
    ~Planned();
    Planned(const Planned&) = delete;
    Planned& operator=(const Planned&) = delete;

   private:
    QPointer<QWidget> dialog;
  };
  static bool isPlanned(const QWidget& dialog);

 private:
  void check();

  std::chrono::milliseconds grace_;
  QElapsedTimer clock;
  QTimer timer;
};
