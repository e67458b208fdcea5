#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The splash screen shown before the main window: the splash picture with the
// maker's notice across its bottom, on top of everything, for four seconds.
class SplashDialog : public QWidget {
  Q_OBJECT

 public:
  static constexpr int SHOW_MS = 4000;
  static inline const QString NOTICE =
      QStringLiteral("Pipwick Sudoku. Copyright \u00A9 Pipwick Software. All rights reserved.");

  // Shows the splash screen for SHOW_MS and returns once it is closed; the argument is not used.
  static void open(const QString& unused);

  SplashDialog();

  // The strip that carries the notice: 5 px in from the left, right and bottom.
  QRect noticeArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap image;
};
