#include "gui/Game.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include "gui/Board9x9.h"
#include "gui/ChallengeGameDialog.h"
#include "gui/MessageDialog.h"
#include "gui/PrintSelectionDialog.h"
#include "gui/PromptDialog.h"
#include "gui/SplashDialog.h"
#include "gui/util/Background.h"
#include "gui/util/Constants.h"
#include "gui/widgets/TimerLabel.h"

namespace {
constexpr int WINDOW_MARGIN = 2;
const QString FIENDISH_FAMILY = QStringLiteral("Japanese");
const QString FIENDISH_FONT_FILE = QStringLiteral("fonts/Japanese.ttf");

QGridLayout* windowGrid(QWidget* window) {
  if (auto* grid = qobject_cast<QGridLayout*>(window->layout())) return grid;
  auto* grid = new QGridLayout(window);
  grid->setContentsMargins(WINDOW_MARGIN, WINDOW_MARGIN, WINDOW_MARGIN, WINDOW_MARGIN);
  grid->setSpacing(WINDOW_MARGIN);
  return grid;
}

// Takes the preferred size of the content without moving the top-left corner.
// Not adjustSize(): that would cap the window at two thirds of the screen.
void pack(QWidget& window) {
  window.layout()->activate();
  window.resize(window.sizeHint().expandedTo(window.minimumSizeHint()));
}
}  // namespace

int Game::main(int, char** argv) {
  // The arguments are ignored: Qt's own options (a style sheet, a style, a
  // mirrored layout) must not change the game either.
  int count = 1;
  QApplication app(count, argv);
  SplashDialog::open(QString());
  loadFonts();
  const MainWindow window = openMainWindow();
  return app.exec();
}

void Game::loadFonts() {
  // Without the file the Fiendish cells fall back to Qt's substitute font.
  const int id = QFontDatabase::addApplicationFont(FIENDISH_FONT_FILE);
  if (id < 0) return;
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  // The file's family has its own name; the cells ask for "Japanese".
  if (!families.isEmpty() && !families.contains(FIENDISH_FAMILY)) {
    QFont::insertSubstitution(FIENDISH_FAMILY, families.first());
  }
}

QPoint Game::centredOnScreen(QSize screen, QSize window) {
  return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

std::unique_ptr<QWidget> Game::makeShell(QSize screen) {
  auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window->resize(WINDOW_SIZE);
  window->move(centredOnScreen(screen, WINDOW_SIZE));
  new KeypadControl(window.get());
  windowGrid(window.get());
  fillBackground(*window, Constants::board9x9_background);
  return window;
}

Game::MainWindow Game::openMainWindow() {
  QScreen* screen = QGuiApplication::primaryScreen();
  MainWindow window;
  window.shell = makeShell(screen ? screen->geometry().size() : WINDOW_SIZE);
  window.game = std::make_unique<Game>(window.shell.get());
  window.shell->show();
  pack(*window.shell);
  return window;
}

Game::Game(QWidget* shellWindow) : window(shellWindow) {
  shell = window;
  loader = std::make_unique<ResourceLoader>();
  gameGenerator = std::make_unique<GameGenerator>(*loader);
  gameBoard = std::make_shared<Board>(GameGenerator::DEFAULT_GAME);
  dragListener = std::make_unique<DragListener>();
  toolbarListener = std::make_unique<ToolbarListener>(*this);
  boardPanel = new Board9x9(shell, gameBoard, 0);
  ctrlPanel = new ControlPanel(shell, 0, toolbarListener.get(), dragListener.get());
  QGridLayout* grid = windowGrid(shell);
  grid->addWidget(boardPanel, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(ctrlPanel, 0, 1);
  grid->setColumnStretch(1, 1);
}

Game::~Game() {
  // A window made later for another Game must not see this one's.
  if (shell == window) shell = nullptr;
}

QScreen* Game::getDisplay() {
  return shell ? shell->screen() : QGuiApplication::primaryScreen();
}

bool Game::requestNewGame(int level) {
  if (boardPanel->isGameInProgress()) {
    PromptDialog prompt(shell, 0);
    if (!prompt.open(QStringLiteral("Quit Game"),
                     QStringLiteral("Are you sure you want to quit this game?"))) {
      return true;
    }
  }
  return newGame(level);
}

bool Game::newGame(int level) {
  std::unique_ptr<Board> puzzle = gameGenerator->getPuzzle(level);
  if (!puzzle) {
    // The game on the board goes on as it was.
    MessageDialog::packProblem(shell);
    return false;
  }
  gameBoard = std::move(puzzle);
  boardPanel->refreshBoxedCells(gameBoard, level);
  ControlPanel::timer->startTimer();
  return true;
}

bool Game::newGame(int level, const QString& puzzle) {
  gameBoard = std::make_shared<Board>(puzzle);
  boardPanel->refreshBoxedCells(gameBoard, level);
  ControlPanel::timer->startTimer();
  return true;
}

void Game::ToolbarListener::widgetSelected(QAction* item) {
  bool isNumber = false;
  const int id = item->data().toString().toInt(&isNumber);
  if (!isNumber) return;
  if (id >= Constants::GAME_EASY && id <= Constants::GAME_FIENDISH) {
    game.requestNewGame(id);
  } else if (id == Constants::MENU_DOWNLOAD) {
    ChallengeGameDialog::challengeCommand(game);
  } else if (id == Constants::MENU_PRINT) {
    PrintSelectionDialog::printCommand();
  } else if (id == Constants::MENU_EXIT) {
    Game::shell->close();
  }
}

bool Game::DragListener::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // A press that the button ignores reaches the bar too, which then takes it.
      origin = static_cast<QMouseEvent*>(event)->position().toPoint();
      handle = watched;
      moving = !qobject_cast<QAbstractButton*>(watched);
      break;
    case QEvent::MouseMove: {
      if (!origin || watched != handle || !Game::shell) break;
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      auto* button = qobject_cast<QAbstractButton*>(watched);
      if (!moving) {
        if ((at - *origin).manhattanLength() < QApplication::startDragDistance()) break;
        moving = true;
        // Up, so that the release does not click it.
        button->setDown(false);
      }
      // The window has no border, so its own coordinates stand in for the handle's:
      // the grabbed point stays under the pointer.
      Game::shell->move(Game::shell->mapToGlobal(at) - *origin);
      // A button would go down again under the pointer.
      if (button) return true;
      break;
    }
    case QEvent::MouseButtonRelease:
      origin.reset();
      handle = nullptr;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

Game::KeypadControl::KeypadControl(QWidget* window) : QObject(window) {
  window->installEventFilter(this);
}

bool Game::KeypadControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    hide = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  } else if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    if (hide) {
      if (auto* window = qobject_cast<QWidget*>(parent())) window->showMinimized();
    }
    hide = false;
  }
  return QObject::eventFilter(watched, event);
}
