#include "gui/ControlPanel.h"

#include <QAction>
#include <QDesktopServices>
#include <QGridLayout>
#include <QIcon>
#include <QToolBar>
#include <QUrl>
#include <array>
#include <optional>

#include "gui/util/Constants.h"
#include "gui/util/CustomImageLoader.h"
#include "gui/widgets/TimerLabel.h"
#include "util/ResourceLoader.h"

namespace {

struct Button {
  int level;  // the pack the button needs, or one of the conditions below
  const char* tooltip;
  const char* data;  // the command id; none for Help
  const char* image;
  const char* hotImage;
};
constexpr int ALWAYS = -1;
constexpr int ANY_PACK = -2;

// Top to bottom.
constexpr std::array<Button, 8> BUTTONS = {{
    {0, "New Game, Difficulty: Easy", "0", "Easy.png", "EasyOver.png"},
    {1, "New Game, Difficulty: Medium", "1", "Medium.png", "MediumOver.png"},
    {2, "New Game, Difficulty: Hard", "2", "Hard.png", "HardOver.png"},
    {3, "New Game, Difficulty: Fiendish", "3", "Fiendish.png", "FiendishOver.png"},
    {ALWAYS, "Play a Challenge game", "30", "Challenge.png", "ChallengeOver.png"},
    {ANY_PACK, "Print Games to Go", "50", "Takeout.png", "TakeoutOver.png"},
    {ALWAYS, "Help. (Launches a browser window)", nullptr, "Help.png", "HelpOver.png"},
    {ALWAYS, "Exit", "110", "Exit.png", "ExitOver.png"},
}};

const QString IMAGE_FOLDER = QStringLiteral("buttons/");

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
  QSize iconSize;
  for (const Button& button : BUTTONS) {
    if (!shown(button)) continue;
    auto* item = new QAction(toolbar);
    item->setToolTip(QString::fromUtf8(button.tooltip));
    if (button.data) {
      item->setData(QString::fromUtf8(button.data));
      if (listener)
        connect(item, &QAction::triggered, listener, [listener, item] { listener->widgetSelected(item); });
    } else {
      connect(item, &QAction::triggered, help, &HelpLauncher::handleEvent);
    }
    // The hot image shows while the pointer is over the raised button.
    QIcon icon;
    const std::optional<QPixmap> image =
        CustomImageLoader::loadImage(IMAGE_FOLDER, QString::fromUtf8(button.image));
    const std::optional<QPixmap> hot =
        CustomImageLoader::loadImage(IMAGE_FOLDER, QString::fromUtf8(button.hotImage));
    if (image) {
      icon.addPixmap(*image, QIcon::Normal);
      iconSize = iconSize.expandedTo(image->deviceIndependentSize().toSize());
    }
    if (hot) {
      icon.addPixmap(*hot, QIcon::Active);
      iconSize = iconSize.expandedTo(hot->deviceIndependentSize().toSize());
    }
    item->setIcon(icon);
    toolbar->addAction(item);
  }
  if (iconSize.isValid()) toolbar->setIconSize(iconSize);
}

ControlPanel::~ControlPanel() {
  if (timer && timer->parent() == this) timer = nullptr;
}

void HelpLauncher::handleEvent() {
  QDesktopServices::openUrl(QUrl(Constants::gameWebHelpURL()));
}
