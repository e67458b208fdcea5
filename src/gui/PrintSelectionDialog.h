#pragma once

class QWidget;

// The dialog that picks the level whose puzzles are printed.
class PrintSelectionDialog {
 public:
  explicit PrintSelectionDialog(QWidget* parent, int style = 0);

  // The chosen level 0 to 3, or -1 after Cancel.
  int open();

  // The print button's command: choose a level, then preview its take-out games.
  static void printCommand();

 private:
  QWidget* parent;
};
