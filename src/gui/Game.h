#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "gui/ControlPanel.h"
#include "logic/Board.h"
#include "logic/GameGenerator.h"
#include "util/ResourceLoader.h"

class QScreen;
class QWidget;
class Board9x9;

// The main window's controller: start-up, the button commands and new games.
class Game {
 public:
  // Runs the button commands; parses the button's data text as the command id.
  class ToolbarListener : public ControlPanel::SelectionListener {
   public:
    explicit ToolbarListener(Game& game) : game(game) {}
    void widgetSelected(QAction* item) override;

   private:
    Game& game;
  };

  // Moves the borderless window while the mouse is dragged on the button bar,
  // its buttons included. On a button the drag starts only once the pointer has
  // gone the drag distance; the button then no longer clicks.
  class DragListener : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    // Where the pointer was pressed, in the coordinates of `handle`, the bar or
    // the button that took the press.
    std::optional<QPoint> origin;
    QPointer<QObject> handle;
    // Whether the window follows the pointer yet.
    bool moving = false;
  };

  // Minimises the main window when Escape is released; never closes it.
  class KeypadControl : public QObject {
   public:
    explicit KeypadControl(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

   private:
    // Whether the last key pressed was Escape.
    bool hide = false;
  };

  // The main window and the Game wired into it; the Game goes first.
  struct MainWindow {
    std::unique_ptr<QWidget> shell;
    std::unique_ptr<Game> game;
  };

  static constexpr QSize WINDOW_SIZE{660, 740};

  // The program's entry; the arguments are ignored.
  static int main(int argc, char** argv);

  // The borderless window at its first size, centred on a screen of `screen`
  // pixels, with Escape handling and the two-column grid, but still empty.
  static std::unique_ptr<QWidget> makeShell(QSize screen);
  // makeShell on the primary screen, the Game in it, shown and packed.
  static MainWindow openMainWindow();
  // The top-left corner that centres `window` on a screen of `screen` pixels;
  // negative on a screen smaller than the window.
  static QPoint centredOnScreen(QSize screen, QSize window);
  // Makes the Fiendish font family "Japanese" available from fonts/Japanese.ttf.
  static void loadFonts();

  explicit Game(QWidget* shell);
  virtual ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  virtual bool requestNewGame(int level);
  virtual bool newGame(int level);
  virtual bool newGame(int level, const QString& puzzle);

  static QWidget* getShell() { return shell; }
  // The screen the main window is on.
  static QScreen* getDisplay();

  // One each for the whole process, set by the constructor.
  static inline QWidget* shell = nullptr;
  static inline std::unique_ptr<ResourceLoader> loader;
  static inline std::unique_ptr<GameGenerator> gameGenerator;

  std::shared_ptr<Board> gameBoard;
  Board9x9* boardPanel = nullptr;
  ControlPanel* ctrlPanel = nullptr;
  std::unique_ptr<ToolbarListener> toolbarListener;
  std::unique_ptr<DragListener> dragListener;

 private:
  QWidget* window;
};
