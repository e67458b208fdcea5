#include "gui/ControlPanel.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QToolBar>
#include <QUrl>
#include <array>
#include <optional>
#include <vector>

#include "gui/util/Constants.h"
#include "gui/util/CustomImageLoader.h"
#include "gui/widgets/TimerLabel.h"
#include "util/ResourceLoader.h"

namespace {

struct Button {
  int level;         // the pack the button needs, or one of the conditions below
  const char* name;  // shown in place of a picture that cannot be loaded
  const char* tooltip;
  const char* data;  // the command id; none for Help
  const char* image;
  const char* hotImage;
};
constexpr int ALWAYS = -1;
constexpr int ANY_PACK = -2;

// Top to bottom.
constexpr std::array<Button, 8> BUTTONS = {{
    {0, "Easy", "New Game, Difficulty: Easy", "0", "Easy.png", "EasyOver.png"},
    {1, "Medium", "New Game, Difficulty: Medium", "1", "Medium.png", "MediumOver.png"},
    {2, "Hard", "New Game, Difficulty: Hard", "2", "Hard.png", "HardOver.png"},
    {3, "Fiendish", "New Game, Difficulty: Fiendish", "3", "Fiendish.png", "FiendishOver.png"},
    {ALWAYS, "Challenge", "Play a Challenge game", "30", "Challenge.png", "ChallengeOver.png"},
    {ANY_PACK, "Take-out", "Print Games to Go", "50", "Takeout.png", "TakeoutOver.png"},
    {ALWAYS, "Help", "Help. (Launches a browser window)", nullptr, "Help.png", "HelpOver.png"},
    {ALWAYS, "Exit", "Exit", "110", "Exit.png", "ExitOver.png"},
}};

const QString IMAGE_FOLDER = QStringLiteral("buttons/");
// The size of the shipped pictures: the bar keeps it when none can be loaded.
constexpr QSize PICTURE_SIZE{100, 56};

bool shown(const Button& button) {
  if (button.level == ALWAYS) return true;
  if (button.level == ANY_PACK) {
    for (int level = Constants::GAME_EASY; level <= Constants::GAME_FIENDISH; ++level) {
      if (ResourceLoader::gamePackExists(level)) return true;
    }
    return false;
  }
  return ResourceLoader::gamePackExists(button.level);
}

void paintWhite(QWidget* widget) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::Button, Qt::white);
  widget->setPalette(palette);
}

// The bar's buttons are their pictures alone: no panel is drawn around them
// when they are raised under the pointer or pressed.
class ButtonBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelButtonTool) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

// Stands in for a picture that cannot be loaded: the button's name, lettered
// like the clock, at the picture's size, so the button keeps its place and
// size. A plain text button would shrink to its text.
QPixmap namePicture(const QString& name, QSize size, qreal ratio) {
  QPixmap picture(size * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setFont(Constants::timer_font());
  painter.setPen(Constants::border_shadow);
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, name);
  return picture;
}

}  // namespace

ControlPanel::ControlPanel(QWidget* parent, int, SelectionListener* listener, QObject* dragListener)
    : QWidget(parent) {
  paintWhite(this);
  auto* grid = new QGridLayout(this);
  // A margin of 1 all round, and 1 more at the top and the bottom.
  grid->setContentsMargins(1, 2, 1, 2);
  grid->setSpacing(0);

  toolbar = new QToolBar(this);
  toolbar->setOrientation(Qt::Vertical);
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  paintWhite(toolbar);
  if (dragListener) toolbar->installEventFilter(dragListener);
  grid->addWidget(toolbar, 0, 0, Qt::AlignLeft);
  grid->setRowStretch(0, 1);

  timer = new TimerLabel(this, QStringLiteral("Time: "));
  grid->addWidget(timer, 1, 0, Qt::AlignRight | Qt::AlignVCenter);

  auto* help = new HelpLauncher(this);
  // Made after the bar, so that it outlives the buttons that use it.
  auto* style = new ButtonBarStyle(QApplication::style()->name());
  style->setParent(this);
  struct Pictures {
    const Button& button;
    std::optional<QPixmap> image, hot;
  };
  std::vector<Pictures> shownButtons;
  QSize iconSize;
  for (const Button& button : BUTTONS) {
    if (!shown(button)) continue;
    Pictures& pictures = shownButtons.emplace_back(
        Pictures{button, CustomImageLoader::loadImage(IMAGE_FOLDER, QString::fromUtf8(button.image)),
                 CustomImageLoader::loadImage(IMAGE_FOLDER, QString::fromUtf8(button.hotImage))});
    for (const std::optional<QPixmap>& picture : {pictures.image, pictures.hot}) {
      if (picture) iconSize = iconSize.expandedTo(picture->deviceIndependentSize().toSize());
    }
  }
  if (!iconSize.isValid()) iconSize = PICTURE_SIZE;
  toolbar->setIconSize(iconSize);

  for (const Pictures& pictures : shownButtons) {
    const Button& button = pictures.button;
    auto* item = new QAction(toolbar);
    item->setToolTip(QString::fromUtf8(button.tooltip));
    if (button.data) {
      item->setData(QString::fromUtf8(button.data));
      if (listener)
        connect(item, &QAction::triggered, listener, [listener, item] { listener->widgetSelected(item); });
    } else {
      connect(item, &QAction::triggered, help, &HelpLauncher::handleEvent);
    }
    // The hot image shows while the pointer is over the raised button; without
    // one the normal image stays.
    QIcon icon;
    if (pictures.image) {
      icon.addPixmap(*pictures.image, QIcon::Normal);
    } else {
      item->setText(QString::fromUtf8(button.name));
      icon.addPixmap(namePicture(item->text(), iconSize, toolbar->devicePixelRatioF()), QIcon::Normal);
    }
    if (pictures.hot) icon.addPixmap(*pictures.hot, QIcon::Active);
    item->setIcon(icon);
    toolbar->addAction(item);
    QWidget* widget = toolbar->widgetForAction(item);
    widget->setStyle(style);
    // The buttons are part of the drag handle too.
    if (dragListener) widget->installEventFilter(dragListener);
  }
}

ControlPanel::~ControlPanel() {
  if (timer && timer->parent() == this) timer = nullptr;
}

void HelpLauncher::handleEvent() {
  QDesktopServices::openUrl(QUrl(Constants::gameWebHelpURL()));
}
