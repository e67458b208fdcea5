#pragma once

#include <QWidget>

class TimerLabel;

// The right-hand column: the vertical bar of image buttons and the clock.
class ControlPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ControlPanel(QWidget* parent);

  // The one game clock of the process.
  static inline TimerLabel* timer = nullptr;
};
