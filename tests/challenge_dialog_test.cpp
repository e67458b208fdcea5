/*
 * Drives the challenge dialog in a real main window against a test server and checks what the
 * player sees, what is sent and what is stored. The common path is pressChallenge(): it clicks the
 * toolbar button, works the modal dialog through Controls in a callback and returns the texts of
 * an error box if one follows. Modal windows hold up the code that opens them, so their handlers
 * must be registered before the click. The server's script is set before a request, and its
 * request list is read afterwards. Later tests follow a solved game to its score upload and watch
 * the pointer while a request is under way.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>

#include "gui/Board9x9.h"
#include "gui/ChallengeGameDialog.h"
#include "gui/ChoicePanel2D.h"
#include "gui/ControlPanel.h"
#include "gui/Game.h"
#include "gui/MessageDialog.h"
#include "gui/util/Constants.h"
#include "gui/widgets/TimerLabel.h"
#include "logic/Board.h"
#include "support/DialogDriver.h"
#include "support/OnlineTest.h"
#include "support/Records.h"
#include "support/TempWorkDir.h"
#include "support/TestServer.h"
#include "util/FileDownload.h"

// Last: the X headers define words such as None and CursorShape as macros.
#ifdef PIPWICK_TEST_XFIXES
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#undef CursorShape
#endif

namespace {

using Reply = TestServer::Reply;
using Request = TestServer::Request;

// Matched against the tool tips of the toolbar's actions, not their texts, so a reworded tip makes
// pressChallenge() miss the button.
const QString kChallengeButton = QStringLiteral("Play a Challenge game");

// Functions, not globals: the solution lives in another file, whose globals may not be made yet.
QString challengePuzzle() {
  return records::puzzleFrom(records::kSolution, 7, 50);
}
// Made from the same solution as challengePuzzle() with other arguments. The two must stay
// different boards: comparing the board with the challenge's text is how the tests see that a
// download replaced the game.
QString packPuzzle() {
  return records::puzzleFrom(records::kSolution, 3, 40);
}

// Cells go row by row, cell (r, c) landing at index r * 9 + c. Puzzle strings use the same order,
// so the two can be compared directly.
QString boardText(const Board& board) {
  QString text;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) text += board.strAt(r, c);
  }
  return text;
}

// The middle of candidate k's zone in a cell.
QPoint zoneOf(int k) {
  // Takes k from 1 to 9. For k = 6, (6 - 1) % 3 is 2 and (6 - 1) / 3 is 1, which is the third
  // column of the second row; the 10 pixels move the point off the zone's corner.
  return {((k - 1) % 3) * ChoicePanel2D::ZONE + 10, ((k - 1) / 3) * ChoicePanel2D::ZONE + 10};
}

// Collects the addresses the game asks the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Only http addresses are routed here. The slot is given by name, so the string must follow if
  // open() is renamed.
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
  // The handler is global to the program; without this a later test's links would still be
  // directed at this object.
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

// The controls of an open challenge dialog, found as a player would see them.
struct Controls {
  // Fields are told apart by their order among the dialog's children, the address first. value()
  // gives null for a missing field, so a dialog with fewer fields fails the expectation instead of
  // reading past the list. ASSERT macros return from the function and cannot be used in a
  // constructor.
  explicit Controls(QDialog& dialog) : dialog(dialog) {
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    EXPECT_EQ(fields.size(), 2);
    email = fields.value(0);
    password = fields.value(1);
    items = dialog.findChild<QToolBar*>();
  }
  // Null when no item has this text; choose() checks for that before it clicks.
  QAction* item(const QString& text) const {
    for (QAction* a : items->actions())
      if (a->text() == text) return a;
    return nullptr;
  }
  void choose(const QString& text) const {
    QAction* a = item(text);
    ASSERT_NE(a, nullptr) << text.toStdString();
    // The click goes to the tool button rather than triggering the action, so it takes the route
    // of the player's mouse.
    QTest::mouseClick(items->widgetForAction(a), Qt::LeftButton);
  }
  // Replaces a field's text the way a player does: select all, then type.
  static void retype(QLineEdit* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text sends no key at all and would leave the selected old text standing, so
    // it is deleted explicitly.
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Delete);
    else
      QTest::keyClicks(field, text);
  }
  void signIn(const QString& user, const QString& pass) const {
    retype(email, user);
    retype(password, pass);
  }
  void ok() const { DialogDriver::click(dialog, "Ok"); }

  // A reference to a dialog owned elsewhere: use a Controls object only while that dialog exists,
  // in practice inside the callback that received it.
  QDialog& dialog;
  QLineEdit* email = nullptr;
  QLineEdit* password = nullptr;
  QToolBar* items = nullptr;
};

// What one press of the challenge button showed.
struct Outcome {
  bool dialogShown = false;
  // The error box's heading and message; empty when no box opened.
  QStringList box;
};

// The X server's own view of the pointer, over a connection of the test's
// own: what the player sees, whatever Qt believes it has asked for.
namespace xserver {
// A cursor as the X server names and numbers it: a themed cursor has a name,
// every cursor a serial number of its own.
struct Cursor {
  QString name;
  // Tells cursors apart when neither has a name; equality needs both name and serial to match.
  unsigned long serial = 0;
  bool operator==(const Cursor&) const = default;
};

// GoogleTest finds this function by its name and by the namespace of its argument, so it must stay
// beside Cursor. It makes failed cursor comparisons readable.
void PrintTo(const Cursor& cursor, std::ostream* out) {
  *out << "cursor \"" << cursor.name.toStdString() << "\" #" << cursor.serial;
}

#ifdef PIPWICK_TEST_XFIXES
// unique_ptr calls its deleter only for a non-null pointer, so a connection that could not be
// opened is never passed to XCloseDisplay().
struct DisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, DisplayClose>;

// Null when Qt does not run on X or the display cannot be opened. Each caller gets a connection of
// its own and closes it on return, so cursorNow() can run on the server's thread without sharing a
// Display with the test's thread.
Connection connect() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  return Connection(XOpenDisplay(nullptr));
}

bool available() {
  const Connection display = connect();
  // The query needs somewhere to put these two numbers; only its yes or no is used.
  int event = 0, error = 0;
  return display && XFixesQueryExtension(display.get(), &event, &error);
}

void movePointerTo(QPoint global) {
  if (const Connection display = connect()) {
    // With no source window and the root as destination, the coordinates are absolute on the
    // screen. XSync() sends the buffered request and waits until the server has handled it, so the
    // pointer has moved when this returns.
    XWarpPointer(display.get(), None, DefaultRootWindow(display.get()), 0, 0, 0, 0, global.x(), global.y());
    XSync(display.get(), False);
  }
}

// The cursor the X server shows now; empty when it cannot tell.
Cursor cursorNow() {
  const Connection display = connect();
  if (!display) return {};
  XFixesCursorImage* image = XFixesGetCursorImage(display.get());
  if (!image) return {};
  // Name and serial are copied out before XFree() releases the image; a cursor without a name gets
  // an empty string.
  Cursor cursor{QString::fromLatin1(image->name ? image->name : ""), image->cursor_serial};
  XFree(image);
  return cursor;
}
#else
// Without Xfixes the on-screen comparisons are skipped, as they depend on this answer. cursorNow()
// is still called while a request is served and then gives an empty cursor.
bool available() {
  return false;
}
void movePointerTo(QPoint) {}
Cursor cursorNow() {
  return {};
}
#endif
}  // namespace xserver

class ChallengeDialogTest : public OnlineTest {
 protected:
  void openWindow() { window = Game::openMainWindow(); }
  Game& game() { return *window.game; }
  // Reached through a static pointer of ControlPanel, so a window has to be open before this is
  // called.
  TimerLabel& clock() { return *ControlPanel::timer; }
  // The label is driven by a QTimer among its children; whether that timer is active tells whether
  // time is being counted.
  bool clockRunning() { return clock().findChild<QTimer*>()->isActive(); }

  // The server as it would be: the day's game for a known account, a refusal otherwise.
  void serveChallenge(const QString& puzzle) {
    const std::string record = records::challengeRecord(puzzle).toStdString();
    // The script runs later and on the server's thread, so it holds its own copy of the record. A
    // path other than the download's gets "SCORED", which lets one script serve a game from
    // download to score upload. The refusal has the usual frame: one character, the text, one
    // character, then the marker.
    server.answer([record](const Request& request) {
      if (request.path != "/challenge/") return Reply::text("SCORED");
      return request.hashValid ? Reply::text(record) : Reply::text("xUnknown accounty#ERROR_LOGIN");
    });
  }

  // Gives copies in the order of arrival, leaving out score uploads.
  std::vector<Request> challengeRequests() {
    std::vector<Request> found;
    for (const Request& r : server.requests())
      if (r.path == "/challenge/") found.push_back(r);
    return found;
  }

  // Presses the challenge button, lets `inDialog` work the dialog (it must end
  // it), and records and closes the error box if one follows.
  Outcome pressChallenge(const std::function<void(Controls&)>& inDialog) {
    Outcome outcome;
    // The watch polls because the error box opens inside the nested event loops started by the
    // click below. It is started only after inDialog has returned: earlier, the active modal
    // widget would be the challenge dialog itself, and its labels would be taken for the error
    // box's. If no box follows, the timer simply ends with this function.
    QTimer boxWatch;
    boxWatch.setInterval(1);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // Stopped first, so that it cannot fire again while the box is closing. The texts are read
      // before the click, as the box may not outlive it.
      boxWatch.stop();
      outcome.box = DialogDriver::labelTexts(*box);
      DialogDriver::click(*box, "Close");
    });
    DialogDriver::onNextModal([&](QDialog& dialog) {
      outcome.dialogShown = true;
      Controls controls(dialog);
      inDialog(controls);
      // Whatever opens from here on is the error box.
      boxWatch.start();
    });
    QToolBar* bar = game().ctrlPanel->toolbar;
    QAction* button = nullptr;
    for (QAction* a : bar->actions())
      if (a->toolTip() == kChallengeButton) button = a;
    // The function returns a value, so an ASSERT cannot be used; the test for null below does its
    // part.
    EXPECT_NE(button, nullptr);
    // This click returns only when the dialog, the download and a possible box are done. That is
    // why the outcome is complete afterwards and the callbacks may refer to local variables.
    if (button) QTest::mouseClick(bar->widgetForAction(button), Qt::LeftButton);
    return outcome;
  }

  // Without an item nothing is clicked in the toolbar and the preselected EASY stands.
  Outcome challengeAs(const QString& user, const QString& pass, const QString& item = QString()) {
    return pressChallenge([&](Controls& c) {
      c.signIn(user, pass);
      if (!item.isEmpty()) c.choose(item);
      c.ok();
    });
  }

  // A member of the derived fixture is destroyed before the base's members, so the window goes
  // while the server and the working directory still exist.
  Game::MainWindow window;
};

// The full list of label texts in the box, heading first; an additional label would make the
// comparison fail.
QStringList errorBox(const QString& message) {
  return {QStringLiteral("Error"), message};
}

TEST(ChallengeRefusal, TheTextBetweenTheDroppedCharactersIsShown) {
  struct Case {
    QString reply, text;
  };
  // The first character and the one just before the first marker are dropped. In
  // "xDeniedy#ERROR_LOGIN" the marker is at index 8, so indexes 1 to 6 remain. With the marker at
  // 0, 1 or 2 nothing is left, and the result is empty rather than an error. Text after the marker
  // plays no part, not even a second marker.
  const Case cases[] = {
      {"xDeniedy#ERROR_LOGIN", "Denied"},
      {"xDeniedy#ERROR_", "Denied"},
      {"[Try again tomorrow]#ERROR_LIMIT #ERROR_X", "Try again tomorrow"},
      {"xy#ERROR_", ""},
      {"x#ERROR_", ""},
      {"#ERROR_", ""},
      {"#ERROR_ at the start, with words after", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChallengeGameDialog::refusalText(c.reply), c.text) << c.reply.toStdString();
}

TEST_F(ChallengeDialogTest, CancelEndsWithoutABoxOrARequest) {
  openWindow();
  game().newGame(0, packPuzzle());
  // Holding the old board keeps its address from being used again, so equal pointers later mean
  // the very same board.
  const std::shared_ptr<Board> before = game().gameBoard;
  serveChallenge(challengePuzzle());

  // The fields and the item are changed first: a cancel has to discard real input, not just an
  // untouched form.
  const Outcome outcome = pressChallenge([](Controls& c) {
    c.signIn(kUser, kPassword);
    c.choose("FIENDISH");
    DialogDriver::click(c.dialog, "Cancel");
  });
  EXPECT_TRUE(outcome.dialogShown);
  EXPECT_TRUE(outcome.box.isEmpty());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(game().gameBoard, before);
  EXPECT_FALSE(QFile::exists("games/ident"));

  // The dialog's own results after Cancel at once.
  ChallengeGameDialog dialog(Game::shell, 0);
  // open() does not return before the dialog is closed, so the click on Cancel must be arranged
  // beforehand.
  DialogDriver::onNextModal(DialogDriver::clicking("Cancel"));
  EXPECT_EQ(dialog.open(QString(), QStringLiteral("1"), 0), std::nullopt);
  EXPECT_EQ(dialog.message, std::nullopt);
  EXPECT_EQ(dialog.gameData, std::nullopt);
  EXPECT_EQ(dialog.difficulty, 0);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ChallengeDialogTest, TheChosenItemIsAskedForAndDecidesTheLevel) {
  struct Case {
    QStringList clicks;
    QString asked;
    int level;
  };
  // The request carries the item's own number, "0" to "2", while the board gets a level from
  // Constants; both must follow the last click. Clicking HARD twice checks that a second click
  // does not release the item.
  const Case cases[] = {
      {{}, "0", Constants::GAME_EASY},
      {{"FIENDISH"}, "2", Constants::GAME_FIENDISH},
      {{"HARD"}, "1", Constants::GAME_HARD},
      {{"FIENDISH", "EASY"}, "0", Constants::GAME_EASY},
      {{"HARD", "HARD"}, "1", Constants::GAME_HARD},
      {{"EASY", "HARD", "FIENDISH"}, "2", Constants::GAME_FIENDISH},
  };
  openWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks.join(" ").toStdString());
    // The reset also clears the recorded requests, so one request below means that this case asked
    // exactly once. Account and script have to be set up again after it.
    server.reset();
    server.addAccount(kUser, kPassword);
    serveChallenge(challengePuzzle());
    QString checked;
    const Outcome outcome = pressChallenge([&](Controls& controls) {
      controls.signIn(kUser, kPassword);
      for (const QString& item : c.clicks) controls.choose(item);
      // The texts of all checked items are joined: two checked at once would give something like
      // "EASYHARD" and fail the comparison.
      for (QAction* a : controls.items->actions())
        if (a->isChecked()) checked += a->text();
      controls.ok();
    });
    EXPECT_TRUE(outcome.box.isEmpty()) << outcome.box.join(" | ").toStdString();
    const std::vector<Request> asked = challengeRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].param("game_level"), c.asked);
    EXPECT_EQ(asked[0].param("uniqueid"), kUser);
    EXPECT_TRUE(asked[0].hashValid);
    // One radio item stands checked: the last one clicked.
    EXPECT_EQ(checked, c.clicks.isEmpty() ? QStringLiteral("EASY") : c.clicks.last());
    EXPECT_EQ(boardText(*game().gameBoard), challengePuzzle());
    EXPECT_EQ(game().boardPanel->level(), c.level);
  }
}

TEST_F(ChallengeDialogTest, AFailedDownloadSaysWhyInTheErrorBox) {
  const QString record = records::challengeRecord(challengePuzzle());
  QString badChecksum = record;
  // Whatever digit stands at index 85, another takes its place: 0 becomes 1, anything else becomes
  // 0. The record is therefore sure to differ from the good one.
  badChecksum[85] = badChecksum[85] == QChar('0') ? QChar('1') : QChar('0');
  const QString unknown = MessageDialog::DEFAULT_MESSAGE;
  const QString network = ChallengeGameDialog::NETWORK_ERROR;
  struct Case {
    const char* what;
    Reply reply;
    QString shown;
    // Whether the download's own failure text follows the network error line.
    bool withReason;
  };
  // The replies fall into three groups. A marked refusal shows its text, or the default message
  // when the text is empty. A damaged record, an empty body or an HTTP error shows the network
  // line, for HTTP errors followed by the reason. Any other text shows the default message.
  // "Refusal in blanks" needs the reply trimmed first, or a blank would count as the dropped first
  // character.
  const Case cases[] = {
      {"refusal", Reply::text("xDeniedy#ERROR_LOGIN"), "Denied", false},
      {"refusal in blanks", Reply::text("  xDeniedy#ERROR_LOGIN\r\n"), "Denied", false},
      {"marker at 0", Reply::text("#ERROR_LOGIN"), unknown, false},
      {"marker at 1", Reply::text("x#ERROR_LOGIN"), unknown, false},
      {"nothing between", Reply::text("xy#ERROR_LOGIN"), unknown, false},
      {"bad record", Reply::text(badChecksum.toStdString()), network, false},
      {"empty body", Reply::text(""), network, false},
      {"server error", Reply::text("", 500), network, true},
      {"not found", Reply::text("gone", 404), network, true},
      {"no record", Reply::text("Come back later"), unknown, false},
      {"81 characters that are no puzzle", Reply::text(std::string(81, 'x')), unknown, false},
      {"a puzzle without its record",
       Reply::text(QString(records::kSolution).replace(40, 1, " ").toStdString()), unknown, false},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Frame and checksum right, but cells no one can solve: as a damaged record.
  for (const records::Broken& broken : records::unsolvableFrom(challengePuzzle()))
    all.push_back(
        {broken.what, Reply::text(records::challengeRecord(broken.cells).toStdString()), network, false});
  records::writePack(0, {packPuzzle()});
  work.write("games/ident", "*old@example.com:oldvalue\n");
  openWindow();
  game().newGame(0, packPuzzle());
  const std::shared_ptr<Board> before = game().gameBoard;
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    server.answer(c.reply);
    // The error text is static and outlasts a download; left standing, an earlier case's reason
    // could satisfy the check below.
    FileDownload::clearErrors();
    const Outcome outcome = challengeAs(kUser, kPassword);
    QString expected = c.shown;
    if (c.withReason) {
      ASSERT_TRUE(FileDownload::errorMessage.has_value());
      EXPECT_FALSE(FileDownload::errorMessage->isEmpty());
      // The reason is read back from the download, so the test fixes where it appears and not how
      // it is worded.
      expected += *FileDownload::errorMessage;
    }
    EXPECT_EQ(outcome.box, errorBox(expected));
    // The pointer comparison asks for the same board object, not merely equal cells.
    EXPECT_EQ(game().gameBoard, before);
    EXPECT_TRUE(clockRunning());
  }
  // Only a checked game proves the account worth remembering.
  EXPECT_EQ(work.read("games/ident"), "*old@example.com:oldvalue\n");
}

TEST_F(ChallengeDialogTest, RefusalsLeaveTheAccountFileAlone) {
  work.write("games/ident", "*old@example.com:oldvalue\n");
  openWindow();
  // These replies lead to different messages: the refusal's own text, the default one and, for the
  // empty body, the network line. None of them may cause a write.
  for (const char* reply : {"xDeniedy#ERROR_LOGIN", "#ERROR_", "", "x#ERROR_"}) {
    server.answer(Reply::text(reply));
    challengeAs(kUser, kPassword);
    EXPECT_EQ(work.read("games/ident"), "*old@example.com:oldvalue\n") << reply;
  }
  server.answer(Reply::text("", 500));
  challengeAs(kUser, kPassword);
  EXPECT_EQ(work.read("games/ident"), "*old@example.com:oldvalue\n");
}

TEST_F(ChallengeDialogTest, AnUnreachableServerShowsTheConnectionFailure) {
  openWindow();
  // No reply arrives at all here, unlike with status 500 or 404, yet the box must be built in the
  // same way: the network line, then the reason.
  server.goOffline();
  const Outcome outcome = challengeAs(kUser, kPassword);
  ASSERT_TRUE(FileDownload::errorMessage.has_value());
  EXPECT_FALSE(FileDownload::errorMessage->isEmpty());
  EXPECT_EQ(outcome.box, errorBox(ChallengeGameDialog::NETWORK_ERROR + *FileDownload::errorMessage));
  EXPECT_FALSE(QFile::exists("games/ident"));
}

TEST_F(ChallengeDialogTest, ASuccessfulDownloadStoresTheAccountAndStartsTheGame) {
  work.write("games/ident", "*old@example.com:oldvalue\nother@example.com:x\n");
  openWindow();
  serveChallenge(challengePuzzle());
  const Outcome outcome = challengeAs(kUser, kPassword, "HARD");
  EXPECT_TRUE(outcome.box.isEmpty());

  // One line for the new account, with the password's digest, readable by its owner only.
  EXPECT_EQ(work.read("games/ident"), ("*" + kUser + ":" + TestServer::md5Hex(kPassword) + "\n").toUtf8());
  struct stat info {};
  ASSERT_EQ(::stat("games/ident", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_EQ(boardText(*game().gameBoard), challengePuzzle());
  EXPECT_TRUE(game().boardPanel->isGameInProgress());
  EXPECT_TRUE(clockRunning());
  // updatePasswdFile() leaves the loader's fields as they were, so a successful download has to
  // bring the new user into Game::loader by a separate step.
  EXPECT_EQ(Game::loader->getUser(), kUser);
  EXPECT_TRUE(Game::loader->uploadScore());

  // The dialog's own result is the puzzle string.
  serveChallenge(challengePuzzle());
  ChallengeGameDialog dialog(Game::shell, 0);
  // Ok is pressed with the fields as they open, so this download signs in with the account stored
  // by the first one.
  DialogDriver::onNextModal([](QDialog& d) { Controls(d).ok(); });
  EXPECT_EQ(dialog.open(QString(), QStringLiteral("1"), 0), challengePuzzle());
  EXPECT_EQ(dialog.message, std::nullopt);
}

TEST_F(ChallengeDialogTest, FieldsStartEmptyWithoutAnAccount) {
  openWindow();
  // The texts are copied inside the callback, because the fields may be gone once the dialog has
  // closed.
  QStringList texts;
  pressChallenge([&](Controls& c) {
    texts << c.email->text() << c.password->text();
    DialogDriver::click(c.dialog, "Cancel");
  });
  EXPECT_EQ(texts, QStringList({"", ""}));
}

TEST_F(ChallengeDialogTest, FieldsStartWithTheStoredAccountAndTypingReplacesTheAddress) {
  struct Case {
    QString user, selected;
  };
  const QString longUser = QStringLiteral("a.rather.long.address.indeed@mail.example.com");
  // Only the first 33 characters are preselected. The long address has 45, so its selection ends
  // after "mail".
  const Case cases[] = {
      {kUser, kUser},
      {longUser, longUser.left(33)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    // Each case gets a directory of its own on top of the fixture's. The account file is written
    // by relative path because work belongs to the outer directory.
    TempWorkDir dir;
    QDir().mkpath("games");
    QFile ident("games/ident");
    ASSERT_TRUE(ident.open(QIODevice::WriteOnly));
    // The password contains a separator itself; the line is split at the first one, so the field
    // must show "stored:value" in full.
    ident.write(("*" + c.user + ":stored:value\n").toUtf8());
    ident.close();
    openWindow();
    pressChallenge([&](Controls& controls) {
      EXPECT_EQ(controls.email->text(), c.user);
      EXPECT_EQ(controls.email->selectedText(), c.selected);
      EXPECT_EQ(controls.email->selectionStart(), 0);
      EXPECT_EQ(controls.password->text(), "stored:value");
      EXPECT_EQ(controls.password->echoMode(), QLineEdit::Password);
      EXPECT_EQ(controls.dialog.focusWidget(), controls.email);
      QTest::keyClicks(controls.email, "me@x.org");
      EXPECT_EQ(controls.email->text(), "me@x.org" + c.user.mid(33));
      DialogDriver::click(controls.dialog, "Cancel");
    });
    // The window must go before dir leaves its scope at the end of the round, since it was opened
    // on the files in that directory.
    window = {};
  }
}

TEST_F(ChallengeDialogTest, AReturningPlayerKeepsThePrefilledPassword) {
  openWindow();
  serveChallenge(challengePuzzle());
  challengeAs(kUser, kPassword);
  const QByteArray stored = work.read("games/ident");
  // Dropping the window stands for the end of the first run; the next one has only the file to
  // learn the account from.
  window = {};

  // The next run pre-fills the stored value; keeping it still signs in.
  openWindow();
  serveChallenge(challengePuzzle());
  const Outcome outcome = pressChallenge([](Controls& c) {
    // The field holds the digest, not the password typed in the first run. The server must still
    // find the request valid, so the digest has to be used as it is instead of being hashed again.
    EXPECT_EQ(c.password->text(), TestServer::md5Hex(kPassword));
    c.choose("FIENDISH");
    c.ok();
  });
  EXPECT_TRUE(outcome.box.isEmpty()) << outcome.box.join(" | ").toStdString();
  ASSERT_FALSE(challengeRequests().empty());
  // The list still holds the first run's request, so the last entry is the one to look at.
  EXPECT_TRUE(challengeRequests().back().hashValid);
  EXPECT_EQ(boardText(*game().gameBoard), challengePuzzle());
  // Byte for byte the same file: storing a kept password must not turn the digest into a digest of
  // itself.
  EXPECT_EQ(work.read("games/ident"), stored);
}

TEST_F(ChallengeDialogTest, ShowsItsControlsInOrderWithTheirFonts) {
  openWindow();
  pressChallenge([](Controls& c) {
    QDialog& d = c.dialog;
    EXPECT_EQ(d.palette().color(QPalette::Window), Constants::dialog_background);
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(d.windowModality(), Qt::ApplicationModal);

    // The list follows the order among the dialog's children, and the indexes below depend on it:
    // 0 is the heading, 1 to 3 label the rows, 4 is the sign-up line.
    const QList<QLabel*> labels = d.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels[0]->text(), "Download the Daily Challenge Game");
    EXPECT_EQ(labels[0]->font().family(), "Arial");
    EXPECT_EQ(labels[0]->font().pointSize(), 14);
    EXPECT_TRUE(labels[0]->font().bold());
    EXPECT_EQ(labels[1]->text(), "Email Address:");
    EXPECT_EQ(labels[2]->text(), "Password:");
    EXPECT_EQ(labels[3]->text(), "Select Difficulty:");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(labels[i]->font(), Constants::score_font()) << i;
    EXPECT_TRUE(
        labels[4]->text().startsWith("Not registered? <a href=\"" + Constants::gameSiteName() + "\">"));
    EXPECT_TRUE(labels[4]->text().endsWith(">Register online</a> to play today."));

    // Two equal columns; the field labels hug the fields from the right.
    auto* grid = qobject_cast<QGridLayout*>(d.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->cellRect(1, 0).width(), grid->cellRect(1, 1).width());
    EXPECT_EQ(grid->verticalSpacing(), 4);
    // The label ends at the right edge of its cell and the field begins at the left edge of the
    // next, so the two stand side by side across the column gap.
    EXPECT_EQ(labels[1]->geometry().right(), grid->cellRect(1, 0).right());
    EXPECT_EQ(c.email->geometry().left(), grid->cellRect(1, 1).left());
    EXPECT_EQ(c.email->width(), grid->cellRect(1, 1).width());
    EXPECT_EQ(c.items->geometry().left(), grid->cellRect(3, 1).left());
    EXPECT_LT(labels[0]->y(), c.email->y());
    EXPECT_LT(c.email->y(), c.password->y());
    EXPECT_LT(c.password->y(), c.items->y());

    // Fields, items and buttons keep the toolkit's font.
    const QFont plain = QApplication::font();
    EXPECT_EQ(c.email->font(), plain);
    EXPECT_EQ(c.password->font(), plain);
    for (QAction* a : c.items->actions()) EXPECT_EQ(c.items->widgetForAction(a)->font(), plain);

    QStringList texts, tips, data;
    for (QAction* a : c.items->actions()) {
      texts << a->text();
      tips << a->toolTip();
      data << a->data().toString();
    }
    EXPECT_EQ(texts, QStringList({"EASY", "HARD", "FIENDISH"}));
    EXPECT_EQ(tips, QStringList({"Degree of Difficulty: Easy", "Degree of Difficulty: Hard",
                                 "Degree of Difficulty: Fiendish"}));
    // These strings are what the download sends as game_level; a changed order here would ask for
    // another game than the one chosen.
    EXPECT_EQ(data, QStringList({"0", "1", "2"}));
    EXPECT_TRUE(c.item("EASY")->isChecked());

    EXPECT_EQ(DialogDriver::buttonTexts(d), QStringList({"Ok", "Cancel"}));
    QPushButton* ok = DialogDriver::button(d, "Ok");
    QPushButton* cancel = DialogDriver::button(d, "Cancel");
    EXPECT_EQ(ok->palette().color(QPalette::Button), Constants::cell_foreground);
    EXPECT_EQ(ok->font(), plain);
    EXPECT_EQ(cancel->font(), plain);
    EXPECT_LT(ok->x(), cancel->x());
    // The cast gives null for any other kind of parent, so this also checks that the buttons sit
    // in a frame.
    auto* group = qobject_cast<QGroupBox*>(ok->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->title().isEmpty());
    // The button frame sits in the middle, between the items and the sign-up line.
    EXPECT_NEAR(group->geometry().center().x(), d.width() / 2, 1);
    EXPECT_LT(c.items->y(), group->y());
    EXPECT_LT(group->y(), labels[4]->y());
    DialogDriver::click(d, "Cancel");
  });
}

TEST_F(ChallengeDialogTest, TheSignUpLinkOpensTheSiteAndLeavesTheDialogOpen) {
  // Made before the click and alive until the end of the test, so the address reaches it and not a
  // real browser.
  UrlCatcher catcher;
  openWindow();
  pressChallenge([&](Controls& c) {
    QLabel* line = c.dialog.findChildren<QLabel*>().last();
    const QFontMetrics metrics(line->font());
    // The point lies past the text before the link and a further three letters, inside "Register
    // online". It is computed from the label's own font, so it depends on the text starting at the
    // label's left edge.
    const QPoint onLink(metrics.horizontalAdvance("Not registered? ") + metrics.horizontalAdvance("Reg"),
                        metrics.height() / 2);
    QTest::mouseClick(line, Qt::LeftButton, {}, onLink);
    // The second click shows that the link still works after it has been used, giving two
    // addresses in all.
    QTest::mouseClick(line, Qt::LeftButton, {}, onLink);
    EXPECT_TRUE(c.dialog.isVisible());
    DialogDriver::click(c.dialog, "Cancel");
  });
  ASSERT_EQ(catcher.urls.size(), 2);
  EXPECT_EQ(catcher.urls[0].toString(), Constants::gameSiteName());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ChallengeDialogTest, EscapeDoesNothing) {
  openWindow();
  const Outcome outcome = pressChallenge([](Controls& c) {
    DialogDriver::pressEscape(c.dialog);
    // Escape is sent to the field as well, because a key that a child does not accept is passed on
    // to its parent.
    QTest::keyClick(c.email, Qt::Key_Escape);
    EXPECT_TRUE(c.dialog.isVisible());
    DialogDriver::click(c.dialog, "Cancel");
  });
  EXPECT_TRUE(outcome.box.isEmpty());
}

TEST_F(ChallengeDialogTest, ReturnInAFieldDoesNotDownload) {
  openWindow();
  serveChallenge(challengePuzzle());
  pressChallenge([](Controls& c) {
    c.signIn(kUser, kPassword);
    // QDialog answers Return by pressing its default button, and push buttons in a dialog are
    // candidates for that unless told otherwise. Without a precaution in the dialog this key would
    // start the download. Enter on the keypad is a separate key code and is tried too.
    QTest::keyClick(c.password, Qt::Key_Return);
    QTest::keyClick(c.email, Qt::Key_Enter);
    EXPECT_TRUE(c.dialog.isVisible());
    DialogDriver::click(c.dialog, "Cancel");
  });
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ChallengeDialogTest, AChallengeReplacesAGameInProgressWithoutAskingAndRestartsTheClock) {
  records::writePack(0, {packPuzzle()});
  openWindow();
  game().newGame(0, packPuzzle());
  ASSERT_TRUE(game().boardPanel->isGameInProgress());
  // Each run() is one tick, so 75 seconds pass without waiting. The timer's own ticks need the
  // event loop, which this loop does not enter, and so the exact count can be checked.
  for (int i = 0; i < 75; ++i) clock().run();
  ASSERT_EQ(clock().getTime(), 75);

  serveChallenge(challengePuzzle());
  const Outcome outcome = challengeAs(kUser, kPassword, "FIENDISH");
  // The only box would have been the "Quit Game" prompt or an error.
  EXPECT_TRUE(outcome.box.isEmpty()) << outcome.box.join(" | ").toStdString();
  EXPECT_EQ(boardText(*game().gameBoard), challengePuzzle());
  EXPECT_EQ(game().boardPanel->level(), Constants::GAME_FIENDISH);
  EXPECT_EQ(clock().getTime(), 0);
  EXPECT_EQ(clock().getTextTime(), "00:00:00");
  EXPECT_TRUE(clockRunning());
}

TEST_F(ChallengeDialogTest, AFailedChallengeLeavesTheGameAndItsClock) {
  records::writePack(0, {packPuzzle()});
  records::writeState(0, 0, 1);
  openWindow();
  ASSERT_TRUE(game().newGame(0));
  const std::shared_ptr<Board> before = game().gameBoard;
  for (int i = 0; i < 75; ++i) clock().run();

  server.answer(Reply::text("xNo game todayy#ERROR_NONE"));
  const Outcome outcome = challengeAs(kUser, kPassword, "HARD");
  EXPECT_EQ(outcome.box, errorBox("No game today"));
  EXPECT_EQ(game().gameBoard, before);
  EXPECT_EQ(game().boardPanel->level(), Constants::GAME_EASY);
  EXPECT_TRUE(game().boardPanel->isGameInProgress());
  // The clock went on counting; it was not restarted.
  EXPECT_GE(clock().getTime(), 75);
  EXPECT_TRUE(clockRunning());
  // A refused challenge does not make the board's game one.
  EXPECT_FALSE(Game::loader->uploadScore());
}

TEST_F(ChallengeDialogTest, ASolvedChallengeGameUploadsItsTimeOnce) {
  openWindow();
  serveChallenge(challengePuzzle());
  ASSERT_TRUE(challengeAs(kUser, kPassword, "HARD").box.isEmpty());
  ASSERT_EQ(boardText(*game().gameBoard), challengePuzzle());
  for (int i = 0; i < 130; ++i) clock().run();

  QString solution = challengePuzzle();
  // solve() fills the string in place, so solution afterwards holds the digit for each blank of
  // the puzzle at the same index.
  ASSERT_TRUE(records::solve(solution));
  QStringList congratulation;
  // Registered before the cells are filled, because the box opens from within the click that
  // completes the board and that click waits for it.
  DialogDriver::onNextModal([&](QDialog& box) {
    congratulation = DialogDriver::labelTexts(box);
    // Nothing goes up while the box is open.
    EXPECT_EQ(server.requests().size(), 1u);
    DialogDriver::click(box, "Close");
  });
  for (int i = 0; i < 81; ++i) {
    // Given cells are skipped. Index i is row i / 9 and column i % 9, so 40 is the middle cell,
    // row 4 and column 4.
    if (challengePuzzle()[i] != QChar(' ')) continue;
    auto* cell = qobject_cast<ChoicePanel2D*>(game().boardPanel->cell(i / 9, i % 9));
    ASSERT_NE(cell, nullptr) << i;
    // A right click in a candidate's zone enters that digit; the board counts as solved after the
    // last one.
    QTest::mouseClick(cell, Qt::RightButton, {}, zoneOf(solution[i].digitValue()));
  }
  EXPECT_TRUE(game().gameBoard->solved());
  // A stopped clock lets its pending tick pass without counting.
  const int seconds = clock().getTime();
  clock().run();
  EXPECT_EQ(clock().getTime(), seconds);
  ASSERT_EQ(congratulation.size(), 3);
  EXPECT_EQ(congratulation[1], "You completed a HARD game in " + clock().getTextTimePrint());

  std::vector<Request> uploads;
  for (const Request& r : server.requests())
    if (r.path == "/uploadscore/") uploads.push_back(r);
  ASSERT_EQ(uploads.size(), 1u);
  const Request& upload = uploads[0];
  // The upload names the level by its constant, whereas the download asked with the item's number.
  EXPECT_EQ(upload.param("game_level"), QString::number(Constants::GAME_HARD));
  // Real ticks may have joined the 130 made above, so the total has only a lower bound; the
  // uploaded score is then compared with the clock itself.
  EXPECT_GE(seconds, 130);
  EXPECT_EQ(upload.param("score"), QString::number(seconds));
  EXPECT_EQ(upload.param("gameid"), "0");
  EXPECT_EQ(upload.param("uniqueid"), kUser);
  EXPECT_TRUE(upload.hashValid);
  EXPECT_EQ(upload.param("ts"), TestServer::scoreHash(kUser, Constants::GAME_HARD, seconds));

  // The game is over: a further click neither congratulates nor uploads.
  bool boxAgain = false;
  // An unexpected box would hold the clicks below in its own event loop and the test would hang.
  // The timer notes such a box and ends it with done(), which needs no knowledge of its buttons.
  QTimer closer;
  closer.setInterval(1);
  QObject::connect(&closer, &QTimer::timeout, [&boxAgain] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxAgain = true;
    box->done(QDialog::Rejected);
  });
  closer.start();
  const int blank = challengePuzzle().indexOf(QChar(' '));
  // Both buttons are tried on a cell that was blank in the puzzle, as a given one would not take a
  // digit in any case.
  QTest::mouseClick(game().boardPanel->cell(blank / 9, blank % 9), Qt::RightButton, {}, zoneOf(1));
  QTest::mouseClick(game().boardPanel->cell(blank / 9, blank % 9), Qt::LeftButton, {}, zoneOf(1));
  QCoreApplication::processEvents();
  closer.stop();
  EXPECT_FALSE(boxAgain);
  // One download and one upload, the same as before the further clicks.
  EXPECT_EQ(server.requests().size(), 2u);
}

// What the pointer showed while the server was working on a request.
struct CursorWhileServed {
  // Guards the fields below: record() fills them on the server's thread, the test reads them on
  // its own.
  std::mutex lock;
  bool served = false;
  // Stays empty when no override cursor was set, so a missing busy cursor differs from one of the
  // wrong shape.
  std::optional<Qt::CursorShape> shape;
  xserver::Cursor onScreen;

  // Called by the server's script, on the server's thread. The game's thread
  // set its cursor before it sent the request and touches nothing until this
  // reply comes back, so the override cursor can be read here.
  void record() {
    const std::lock_guard<std::mutex> hold(lock);
    served = true;
    if (const QCursor* cursor = QGuiApplication::overrideCursor()) shape = cursor->shape();
    onScreen = xserver::cursorNow();
  }
};

TEST_F(ChallengeDialogTest, TheBusyCursorShowsWhileTheServerIsAskedAndGoesAfter) {
  struct Case {
    const char* what;
    bool upload;  // the score upload, else the challenge download
    Reply reply;
    bool offline;
  };
  // The reply of an offline case is never sent; it only fills the field.
  const Case cases[] = {
      {"download", false, Reply::text(records::challengeRecord(challengePuzzle()).toStdString()), false},
      {"refused download", false, Reply::text("xDeniedy#ERROR_LOGIN"), false},
      {"download without a server", false, Reply::text(""), true},
      {"upload", true, Reply::text("SCORED"), false},
      {"refused upload", true, Reply::text("", 500), false},
      {"upload without a server", true, Reply::text(""), true},
  };
  const bool onX = xserver::available();
  openWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also brings the server back after a case that took it offline, which the upload cases depend
    // on.
    server.reset();
    server.addAccount(kUser, kPassword);
    CursorWhileServed seen;
    const std::string record = records::challengeRecord(challengePuzzle()).toStdString();
    server.answer([&seen, &c, record](const Request& request) {
      const bool upload = request.path == "/uploadscore/";
      // An upload case has to download a game first. That request is answered without being
      // recorded, so seen describes only the request under test.
      if (upload != c.upload) return Reply::text(record);
      seen.record();
      return c.reply;
    });
    // The cursor the X server shows over the game before any request.
    xserver::Cursor before;
    auto pointAtTheGame = [&](QWidget& window) {
      if (!onX) return;
      // The X server shows the cursor of the window under the pointer, so the pointer must be over
      // the game. The short wait lets Qt handle the move before the normal cursor is noted for
      // comparison.
      xserver::movePointerTo(window.mapToGlobal(window.rect().center()));
      QTest::qWait(50);
      before = xserver::cursorNow();
    };

    if (!c.upload) {
      if (c.offline) server.goOffline();
      pressChallenge([&](Controls& controls) {
        pointAtTheGame(controls.dialog);
        controls.signIn(kUser, kPassword);
        controls.ok();
      });
    } else {
      ASSERT_TRUE(challengeAs(kUser, kPassword).box.isEmpty());
      pointAtTheGame(*Game::shell);
      // Only now, after the challenge has been fetched: without that game there would be no score
      // to upload.
      if (c.offline) server.goOffline();
      QString solution = challengePuzzle();
      ASSERT_TRUE(records::solve(solution));
      // The upload starts after this box is closed, within the click on the last cell, so it is
      // over when the loop below ends.
      DialogDriver::onNextModal(DialogDriver::clicking("Close"));
      for (int i = 0; i < 81; ++i) {
        if (challengePuzzle()[i] != QChar(' ')) continue;
        QTest::mouseClick(game().boardPanel->cell(i / 9, i % 9), Qt::RightButton, {},
                          zoneOf(solution[i].digitValue()));
      }
      ASSERT_TRUE(game().gameBoard->solved());
    }

    const std::lock_guard<std::mutex> hold(seen.lock);
    // Offline, the script never runs and there is no cursor to judge; such a case checks only that
    // the busy cursor is gone afterwards.
    EXPECT_EQ(seen.served, !c.offline);
    if (seen.served) {
      EXPECT_EQ(seen.shape, Qt::WaitCursor);
      // On a real display the X server must have been told, although the
      // game's event loop was held up by the request.
      if (onX) {
        EXPECT_NE(seen.onScreen, before);
        // A cursor without a theme name can only be checked for being different from the earlier
        // one.
        if (!seen.onScreen.name.isEmpty()) {
          EXPECT_TRUE(seen.onScreen.name == "wait" || seen.onScreen.name == "watch")
              << seen.onScreen.name.toStdString();
        }
      }
    }
    // The override must be taken back on failures too; one left in place would keep the whole
    // program looking busy.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    if (onX && seen.served) {
      // Lets the event loop run so that the change reaches the X server before it is asked again.
      QTest::qWait(50);
      EXPECT_NE(xserver::cursorNow(), seen.onScreen);
    }
  }
}

}  // namespace

#include "challenge_dialog_test.moc"
