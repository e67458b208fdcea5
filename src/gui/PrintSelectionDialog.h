#pragma once

#include <QString>

class QWidget;

// The dialog that picks the level whose puzzles are printed. It offers only the
// levels whose game pack is installed.
class PrintSelectionDialog {
 public:
  explicit PrintSelectionDialog(QWidget* parent, int style = 0);

  // The chosen level 0 to 3, or -1 after Cancel.
  int open();

  // The print button's command: choose a level, then preview its take-out games.
  static void printCommand();

 private:
  // Records the level item clicked last.
  void select(const QString& data);

  QWidget* parent;
  int style;
  int difficulty = 0;
  int width = 450;
  int height = 400;
  QString selection = QStringLiteral("0");
};
