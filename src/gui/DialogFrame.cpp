#include "gui/DialogFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <algorithm>
#include <vector>

#include "gui/util/Constants.h"

namespace {
// The frame's margin of 10 plus the grid's own default of 5.
constexpr int CONTENT_MARGIN = 15;
constexpr int HORIZONTAL_SPACING = 5;
constexpr int BUTTON_ROW_MARGIN = 3;
constexpr int HEADING_SIZE = 14;

// Every dialog, and every control on it, shares one palette: the toolkit's
// palette for this class. The style keeps the pictures of buttons and frames
// in its cache under the palette's identity, so a palette made for each
// dialog would leave a new set behind with every dialog shown.
void shareDialogPalette() {
  QPalette wanted = QGuiApplication::palette();
  wanted.setColor(QPalette::Window, Constants::dialog_background);
  const char* name = DialogFrame::staticMetaObject.className();
  if (QApplication::palette(name) == wanted) return;
  // Unmarked, the palette passes to the controls as it is, not as a copy.
  wanted.setResolveMask(0);
  QApplication::setPalette(wanted, name);
}
}  // namespace

DialogFrame::DialogFrame(QWidget* parent, QSize initialSize, int columns, int verticalSpacing)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint),
      layout_(new QGridLayout(this)),
      columns_(std::max(1, columns)) {
  setWindowModality(Qt::ApplicationModal);
  shareDialogPalette();
  setAutoFillBackground(true);
  setFont(Constants::score_font());

  layout_->setContentsMargins(CONTENT_MARGIN, CONTENT_MARGIN, CONTENT_MARGIN, CONTENT_MARGIN);
  layout_->setHorizontalSpacing(HORIZONTAL_SPACING);
  layout_->setVerticalSpacing(verticalSpacing);
  for (int c = 0; c < columns_; ++c) layout_->setColumnStretch(c, 1);
  resize(initialSize);
}

int DialogFrame::nextRow() const {
  // QGridLayout::rowCount() is at least 1 even when empty.
  return layout_->isEmpty() ? 0 : layout_->rowCount();
}

QLabel* DialogFrame::addHeading(const QString& text, Qt::Alignment alignment) {
  auto* heading = new QLabel(this);
  heading->setTextFormat(Qt::PlainText);
  heading->setText(text);
  heading->setFont(Constants::getFont(HEADING_SIZE, Constants::BOLD, QStringLiteral("Arial")));
  addRow(heading, alignment);
  return heading;
}

void DialogFrame::addRow(QWidget* widget, Qt::Alignment alignment) {
  addCell(widget, nextRow(), 0, 1, columns_, alignment);
}

void DialogFrame::addCell(QWidget* widget, int row, int column, int rowSpan, int columnSpan,
                          Qt::Alignment alignment) {
  layout_->addWidget(widget, row, column, rowSpan, columnSpan, alignment);
}

QLabel* DialogFrame::makeLabel(const QString& text) {
  auto* label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setFont(Constants::score_font());
  return label;
}

QLabel* DialogFrame::makeMessage(const QString& text) {
  QLabel* label = makeLabel(text);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  return label;
}

QPushButton* DialogFrame::makeButton(const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setFont(Constants::score_font());
  return button;
}

QGroupBox* DialogFrame::makeButtonRow(const QStringList& texts, QList<QPushButton*>* buttons) {
  auto* group = new QGroupBox(this);
  auto* row = new QHBoxLayout(group);
  row->setContentsMargins(BUTTON_ROW_MARGIN, BUTTON_ROW_MARGIN, BUTTON_ROW_MARGIN, BUTTON_ROW_MARGIN);
  row->setSpacing(BUTTON_ROW_MARGIN);
  for (const QString& text : texts) {
    QPushButton* button = makeButton(text);
    button->setParent(group);
    row->addWidget(button);
    if (buttons) buttons->append(button);
  }
  group->adjustSize();
  return group;
}

void DialogFrame::keepDefaultFont(QWidget* widget) {
  QFont font = QApplication::font();
  // Every property must count as set, or the window's bold face still comes through.
  font.setResolveMask(QFont::AllPropertiesResolved);
  widget->setFont(font);
}

void DialogFrame::equaliseColumns() {
  if (columns_ < 2) return;
  int widest = 0;
  for (int i = 0; i < layout_->count(); ++i) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout_->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    if (columnSpan == 1) widest = std::max(widest, layout_->itemAt(i)->sizeHint().width());
  }
  for (int c = 0; c < columns_; ++c) layout_->setColumnMinimumWidth(c, widest);
}

void DialogFrame::run() {
  equaliseColumns();
  layout_->activate();
  // Not adjustSize(): it would cap the window at two thirds of the screen, and
  // a long message must widen the box instead.
  resize(sizeHint().expandedTo(minimumSizeHint()));
  QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
  if (parent) move(centredOver(parent->frameGeometry(), size()));
  exec();
}

void DialogFrame::end() {
  done(QDialog::Accepted);
}

QPoint DialogFrame::centredOver(const QRect& parent, QSize size) {
  // C++ division truncates toward zero, so a larger window overhangs both sides equally.
  return {parent.x() + (parent.width() - size.width()) / 2,
          parent.y() + (parent.height() - size.height()) / 2};
}

void DialogFrame::closeEvent(QCloseEvent* event) {
  event->accept();
  done(QDialog::Rejected);
}
