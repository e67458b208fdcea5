#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "gui/util/ButtonsOnlyDialog.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRect;
class QToolBar;

// The window every modal dialog of the game is built in: an application-modal,
// frameless tool window over its parent, on the dialog background, with a grid
// of equal columns whose content starts 15 px from each edge.
//
// Use:
//   DialogFrame frame(parent, DialogFrame::SMALL, 1, DialogFrame::TIGHT_SPACING);
//   frame.addHeading("    Title    ");
//   frame.addRow(frame.makeLabel(message));
//   QPushButton* ok = frame.makeButton("Ok");
//   frame.addRow(ok);
//   QObject::connect(ok, &QPushButton::clicked, &frame, [&] { result = 1; frame.end(); });
//   frame.run();  // packs, centres over the parent and blocks until end()
//
// The window's font is Constants::score_font(). Qt hands a parent's font down to
// its children, so a control that is meant to keep the toolkit's default font
// goes through keepDefaultFont().
//
// Escape never closes the frame; only end() (from a button) does. A close
// request from the platform ends it too, leaving whatever result the dialog
// holds at that moment.
//
// The packed window never outgrows the available area of its screen: a
// message that would make it too tall or too wide scrolls or wraps inside it.
class DialogFrame : public ButtonsOnlyDialog {
  Q_OBJECT

 public:
  // Initial sizes, replaced by the packed size before the window shows.
  static constexpr QSize SMALL{250, 125};
  static constexpr QSize LARGE{450, 400};
  // Vertical spacing of the grid: the message box's, and every other dialog's.
  static constexpr int MESSAGE_SPACING = 10;
  static constexpr int TIGHT_SPACING = 4;

  DialogFrame(QWidget* parent, QSize initialSize, int columns, int verticalSpacing);

  QGridLayout* grid() const { return layout_; }
  int columns() const { return columns_; }
  // The first row of the grid that holds nothing yet.
  int nextRow() const;

  // The heading, in Arial 14 bold, as a row of its own across every column.
  QLabel* addHeading(const QString& text, Qt::Alignment alignment = Qt::AlignHCenter);
  // Puts `widget` (reparented to the frame) on a new row across every column.
  void addRow(QWidget* widget, Qt::Alignment alignment = Qt::AlignHCenter);
  // Puts `widget` into one cell of the grid.
  void addCell(QWidget* widget, int row, int column, int rowSpan = 1, int columnSpan = 1,
               Qt::Alignment alignment = {});

  // A plain-text label in the window's font (score_font).
  QLabel* makeLabel(const QString& text);
  // A label in the text font whose every line is centred: a dialog's message.
  // When the packed window would not fit on the screen, the message is what
  // gives way: it wraps, and scrolls when even that is too tall; a message
  // that scrolls sideways is aligned left, so the box opens on its start.
  QLabel* makeMessage(const QString& text);
  // A push button in the window's font (score_font).
  QPushButton* makeButton(const QString& text);
  // A frame without a caption holding push buttons side by side, 3 px around
  // and between them, each at its own preferred size; the buttons are made
  // with makeButton() and returned in the order given.
  QGroupBox* makeButtonRow(const QStringList& texts, QList<QPushButton*>* buttons);

  // "Ok" and "Cancel" in a button row, both in the toolkit's default font;
  // "Ok" on the dialog's own colour with a white label.
  struct OkCancel {
    QGroupBox* row;
    QPushButton* ok;
    QPushButton* cancel;
  };
  OkCancel makeOkCancelRow();

  // One radio item of a tool bar: what it shows and the data text it carries.
  struct RadioItem {
    QString text;
    QString tooltip;
    QString data;
  };
  // A horizontal tool bar of radio items in the toolkit's default font, the
  // first one selected; `chosen` receives the data text of each item clicked.
  QToolBar* makeRadioBar(const QList<RadioItem>& items, std::function<void(const QString&)> chosen);
  // The number an item's data text stands for; 0 when it is not a decimal integer.
  static int itemNumber(const QString& data);

  // Gives `widget` the application's default font instead of the window's.
  static void keepDefaultFont(QWidget* widget);

  // Packs the window to its content, centres it over the parent and runs the
  // modal loop until a button calls end().
  void run();
  // Closes the window; the dialog's result must be stored before.
  void end();

  // Where a window of `size` goes over a parent whose frame is `parent`.
  static QPoint centredOver(const QRect& parent, QSize size);
  // `at` moved just as far as a window of `size` needs to lie inside `area`;
  // its top-left corner stays inside when the window is the larger.
  static QPoint keptInside(QPoint at, QSize size, const QRect& area);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void equaliseColumns();
  QSize packedSize() const;
  // Lets the message wrap and scroll so that the window fits into `room`.
  void fitMessage(QSize room);

  QGridLayout* layout_;
  int columns_;
  QLabel* message_ = nullptr;
};
