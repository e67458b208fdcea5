#pragma once

#include <QObject>
#include <QWidget>

class QAction;
class QToolBar;
class TimerLabel;

// The right-hand column: the vertical bar of image buttons and the clock.
class ControlPanel : public QWidget {
  Q_OBJECT

 public:
  // Receives the selection of every command button; the button carries its
  // command id as its data text.
  class SelectionListener : public QObject {
   public:
    virtual void widgetSelected(QAction* item) = 0;
  };

  // The drag listener watches the bar's mouse presses, moves and releases.
  ControlPanel(QWidget* parent, int style, SelectionListener* listener, QObject* dragListener);
  ~ControlPanel() override;

  QToolBar* toolbar;

  // The one game clock of the process.
  static inline TimerLabel* timer = nullptr;
};

// The Help button's listener: opens the help page in the web browser.
class HelpLauncher : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  void handleEvent();
};
