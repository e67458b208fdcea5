#include "gui/DialogFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <utility>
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

// A push button painted on `colour` with a white label. The style would
// lighten a button colour into a pale gradient under a black label; it still
// draws the frame, so the button keeps the look of its neighbours.
class ColouredButton : public QPushButton {
 public:
  ColouredButton(const QString& text, const QColor& colour, QWidget* parent)
      : QPushButton(text, parent), colour(colour) {
    QPalette own = palette();
    own.setColor(QPalette::Button, colour);
    own.setColor(QPalette::ButtonText, Qt::white);
    setPalette(own);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton frame = option;
    // The frame in the shared palette: the style caches its picture under the
    // palette, and this button's own would add one for every dialog.
    if (parentWidget()) frame.palette = parentWidget()->palette();
    painter.drawControl(QStyle::CE_PushButtonBevel, frame);
    // Inside the frame's outline and its inner light line; darker while
    // pressed, as the style shows it.
    const QRect body = rect().adjusted(BODY_INSET, BODY_INSET + 1, -BODY_INSET - 1, -BODY_INSET);
    painter.fillRect(body, isDown() ? colour.darker(PRESSED_DARKER) : colour);
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }

 private:
  static constexpr int BODY_INSET = 2;
  static constexpr int PRESSED_DARKER = 110;
  QColor colour;
};
}  // namespace

DialogFrame::DialogFrame(QWidget* parent, QSize initialSize, int columns, int verticalSpacing)
    : ButtonsOnlyDialog(parent, Qt::Tool | Qt::FramelessWindowHint),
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
  message_ = label;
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

DialogFrame::OkCancel DialogFrame::makeOkCancelRow() {
  QGroupBox* group = makeButtonRow({}, nullptr);
  auto* ok = new ColouredButton(QStringLiteral("Ok"), Constants::cell_foreground, group);
  QPushButton* cancel = makeButton(QStringLiteral("Cancel"));
  cancel->setParent(group);
  for (QPushButton* button : {static_cast<QPushButton*>(ok), cancel}) {
    keepDefaultFont(button);
    group->layout()->addWidget(button);
  }
  group->adjustSize();
  return {group, ok, cancel};
}

QToolBar* DialogFrame::makeRadioBar(const QList<RadioItem>& items,
                                    std::function<void(const QString&)> chosen) {
  auto* bar = new QToolBar(this);
  keepDefaultFont(bar);
  bar->setOrientation(Qt::Horizontal);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* radio = new QActionGroup(bar);
  radio->setExclusive(true);
  for (const RadioItem& entry : items) {
    QAction* item = bar->addAction(entry.text);
    item->setToolTip(entry.tooltip);
    item->setData(entry.data);
    item->setCheckable(true);
    radio->addAction(item);
  }
  if (!bar->actions().isEmpty()) bar->actions().first()->setChecked(true);
  QObject::connect(radio, &QActionGroup::triggered, bar,
                   [chosen = std::move(chosen)](QAction* item) { chosen(item->data().toString()); });
  return bar;
}

int DialogFrame::itemNumber(const QString& data) {
  bool isNumber = false;
  const int number = data.toInt(&isNumber);
  return isNumber ? number : 0;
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

QSize DialogFrame::packedSize() const {
  layout_->activate();
  // Not adjustSize(): it would cap the window at two thirds of the screen, and
  // a long message must widen the box instead.
  return sizeHint().expandedTo(minimumSizeHint());
}

void DialogFrame::fitMessage(QSize room) {
  const QSize packed = packedSize();
  if (!message_ || (packed.width() <= room.width() && packed.height() <= room.height())) return;
  const QSize text = message_->sizeHint();
  const QMargins margins = layout_->contentsMargins();
  const int widest = room.width() - margins.left() - margins.right();
  const int tallest = room.height() - (packed.height() - text.height());
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);

  // The control made after the message, so that the scroll area can take the
  // message's place among the controls and they are found in the same order.
  QWidget* next = nullptr;
  const QObjectList& controls = children();
  for (qsizetype i = controls.indexOf(message_) + 1; i < controls.size() && !next; ++i)
    next = qobject_cast<QWidget*>(controls[i]);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  const std::unique_ptr<QLayoutItem> replaced(layout_->replaceWidget(message_, scroll));
  if (next) scroll->stackUnder(next);
  scroll->setWidget(message_);
  message_->setAutoFillBackground(false);

  int width = std::min(text.width(), widest);
  if (text.width() > widest) message_->setWordWrap(true);
  // A word too long for any line scrolls sideways, under a bar of its own;
  // the label is as wide as that word, and the other lines wrap to its width.
  const int longestWord = message_->minimumSizeHint().width();
  const bool sideways = longestWord > width;
  int height = message_->wordWrap() ? message_->heightForWidth(std::max(width, longestWord)) : text.height();
  if (sideways) height += scrollBar;
  // Lines centred in a label that wide would sit far off to the side of the
  // view, so they start at its left, where the box opens.
  if (sideways) message_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Lines that do not fit scroll up and down, beside a bar of their own.
  const bool upAndDown = height > tallest;
  if (upAndDown) width = std::min(width + scrollBar, widest);
  scroll->setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(upAndDown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scroll->setFixedSize(std::max(width, 1), std::max(std::min(height, tallest), 1));
}

void DialogFrame::run() {
  equaliseColumns();
  QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
  const QScreen* screen = parent ? parent->screen() : this->screen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  if (area.isValid()) fitMessage(area.size());
  QSize size = packedSize();
  if (area.isValid()) size = size.boundedTo(area.size());
  resize(size);
  QPoint at = parent ? centredOver(parent->frameGeometry(), size) : pos();
  // Centred over the main window as far as the screen allows: never with its
  // buttons out of reach.
  if (area.isValid()) at = keptInside(at, size, area);
  move(at);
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

QPoint DialogFrame::keptInside(QPoint at, QSize size, const QRect& area) {
  const int x = std::max(area.left(), std::min(at.x(), area.left() + area.width() - size.width()));
  const int y = std::max(area.top(), std::min(at.y(), area.top() + area.height() - size.height()));
  return {x, y};
}

void DialogFrame::closeEvent(QCloseEvent* event) {
  event->accept();
  done(QDialog::Rejected);
}
