// What comes from outside the game, whatever its shape, must neither hang it
// nor exhaust it.
#include <sys/stat.h>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>

#include "DialogDriver.h"
#include "Records.h"
#include "TempWorkDir.h"
#include "TestServer.h"
#include "gui/Board9x9.h"
#include "gui/ControlPanel.h"
#include "gui/Game.h"
#include "gui/widgets/TimerLabel.h"
#include "logic/Board.h"
#include "util/FileDownload.h"
#include "util/PersistentGameState.h"
#include "util/ResourceLoader.h"

namespace {

using InTempDirWindow = InTempDir;

// Files the game reads from games/ may be replaced by anything, a named pipe
// included, which would block a plain open() for good. Each reader must skip
// what is not a regular file and carry on.
class NamedPipe : public InTempDir {
 protected:
  void pipeAt(const QString& relative) const {
    ASSERT_EQ(::mkfifo(QFile::encodeName(work.file(relative)).constData(), 0600), 0)
        << relative.toStdString();
  }
  bool isPipe(const QString& relative) const {
    struct stat info {};
    return ::lstat(QFile::encodeName(work.file(relative)).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
  }
};

TEST_F(NamedPipe, LevelStateReadSkipsItAndWritesTheOtherLevels) {
  for (int level : {0, 2, 3}) records::writeState(level, level, 100 + level);
  pipeAt("games/gameState1");

  PersistentGameState state;
  testing::internal::CaptureStderr();
  state.initialize("games/gameState");
  const std::string traces = testing::internal::GetCapturedStderr();
  EXPECT_NE(traces.find("gameState1"), std::string::npos) << traces;
  EXPECT_EQ(state.getDifficultyIndex(1), 0);
  EXPECT_EQ(state.getPuzzleCount(1), 0);
  EXPECT_EQ(state.getDifficultyIndex(2), 2);
  EXPECT_EQ(state.getPuzzleCount(3), 103);

  state.incrementLevelIndex(3);
  testing::internal::CaptureStderr();
  state.persist("games/gameState");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(work.read("games/gameState3"), records::state(4, 103));
  EXPECT_TRUE(isPipe("games/gameState1"));
}

TEST_F(NamedPipe, AccountFileGivesNoAccountAndIsNotWrittenThrough) {
  pipeAt("games/ident");
  ResourceLoader loader;
  EXPECT_EQ(loader.getUser(), "");
  EXPECT_EQ(loader.getPassword(), "");
  EXPECT_TRUE(loader.getPasswords().isEmpty());

  loader.updatePasswdFile("player@example.com", "secret");
  EXPECT_TRUE(isPipe("games/ident"));
}

TEST_F(NamedPipe, GamePackGivesNoPuzzle) {
  pipeAt("games/gameRAF2");
  ResourceLoader loader;
  EXPECT_FALSE(ResourceLoader::gamePackExists(2));
  testing::internal::CaptureStderr();
  EXPECT_EQ(loader.loadPuzzle(2, 0), std::nullopt);
  testing::internal::GetCapturedStderr();
}

// A pack record whose frame and checksum are right but whose cells make no
// game (a "0", a digit twice in a row, column or box) is a damaged pack: the
// new-game command reports it and the game on the board goes on untouched.
TEST_F(InTempDirWindow, PackRecordThatMakesNoGameIsReportedAndChangesNothing) {
  auto grid = [](std::initializer_list<std::pair<int, char>> cells) {
    QString text = records::puzzleFrom(records::kSolution, 4, 60);
    for (const auto& [at, digit] : cells) text[at] = QChar(digit);
    return text;
  };
  struct Case {
    const char* what;
    QString cells;
  };
  // Cells 0 and 3 share only a row, 0 and 27 only a column, 0 and 10 only a box.
  const Case cases[] = {
      {"a zero cell", grid({{30, '0'}})},
      {"a digit twice in a row", grid({{0, '7'}, {3, '7'}})},
      {"a digit twice in a column", grid({{0, '7'}, {27, '7'}})},
      {"a digit twice in a box", grid({{0, '7'}, {10, '7'}})},
  };
  const QString onBoard = records::puzzleFrom(records::kSolution, 2, 45);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir("games").removeRecursively();
    work.write("games/gameRAF1", records::packRecord(c.cells));
    records::writeState(1, 0, 1);
    Game::MainWindow window = Game::openMainWindow();
    Game& game = *window.game;
    game.newGame(0, onBoard);
    QTimer* ticker = ControlPanel::timer->findChild<QTimer*>();
    QTimerEvent tick(ticker->timerId());
    QCoreApplication::sendEvent(ticker, &tick);
    const std::shared_ptr<Board> before = game.gameBoard;
    const QString clockBefore = ControlPanel::timer->findChildren<QLabel*>().value(1)->text();

    QStringList shown;
    DialogDriver::onNextModals({DialogDriver::clicking("Yes"), [&shown](QDialog& dialog) {
                                  shown = DialogDriver::labelTexts(dialog);
                                  DialogDriver::click(dialog, "Close");
                                }});
    QToolBar* bar = game.ctrlPanel->toolbar;
    QAction* medium = nullptr;
    for (QAction* a : bar->actions())
      if (a->toolTip() == "New Game, Difficulty: Medium") medium = a;
    ASSERT_NE(medium, nullptr);
    QTest::mouseClick(bar->widgetForAction(medium), Qt::LeftButton);

    EXPECT_EQ(shown, QStringList({"    Houston, We Have a Problem!    ",
                                  "Your game pack is corrupted! Please reinstall."}));
    EXPECT_EQ(game.gameBoard, before);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(before->strAt(i / 9, i % 9), onBoard.mid(i, 1)) << i;
    EXPECT_TRUE(game.boardPanel->isGameInProgress());
    EXPECT_EQ(ControlPanel::timer->findChildren<QLabel*>().value(1)->text(), clockBefore);
    EXPECT_EQ(clockBefore, "00:00:01");
    EXPECT_TRUE(ticker->isActive());
    EXPECT_EQ(work.read("games/gameState1"), records::state(0, 1));
  }
}

// The web server's replies are a line or two. A reply without end, from a
// broken or hostile server, is cut off as a failed request instead of being
// collected until the memory runs out.
TEST(ServerReply, FarTooLargeIsAFailedRequest) {
  TestServer server;
  const std::string line = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcde\n";
  std::string huge;
  while (huge.size() < (8u << 20)) huge += line;
  const std::string fair = huge.substr(0, 64u << 10);
  struct Case {
    std::string body;
    bool returned;
  };
  for (const Case& c : {Case{fair, true}, Case{huge, false}}) {
    SCOPED_TRACE(c.body.size());
    server.answer(TestServer::Reply::text(c.body));
    const std::optional<QString> body = FileDownload::downloadString(server.site() + "/challenge/", {});
    if (c.returned) {
      EXPECT_EQ(body, QString::fromStdString(c.body));
      EXPECT_FALSE(FileDownload::errorMessage.has_value());
    } else {
      EXPECT_EQ(body, std::nullopt);
      EXPECT_EQ(FileDownload::errorMessage, QStringLiteral("The server's reply is too large."));
    }
  }
}

}  // namespace
