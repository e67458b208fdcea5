#include "gui/ChallengeGameDialog.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

#include "gui/DialogFrame.h"
#include "gui/Game.h"
#include "gui/MessageDialog.h"
#include "gui/util/BusyCursor.h"
#include "gui/util/Constants.h"
#include "util/FileDownload.h"
#include "util/ResourceLoader.h"

namespace {

// Typing replaces a pre-filled address of up to this many characters.
constexpr int PREFILL_SELECTION = 33;

// A function, not a global: the items are texts, made when the dialog is.
QList<DialogFrame::RadioItem> difficultyItems() {
  return {
      {QStringLiteral("EASY"), QStringLiteral("Degree of Difficulty: Easy"), QStringLiteral("0")},
      {QStringLiteral("HARD"), QStringLiteral("Degree of Difficulty: Hard"), QStringLiteral("1")},
      {QStringLiteral("FIENDISH"), QStringLiteral("Degree of Difficulty: Fiendish"), QStringLiteral("2")},
  };
}

QLineEdit* makeField(DialogFrame& frame, const QString& text, QLineEdit::EchoMode echo) {
  auto* field = new QLineEdit(&frame);
  DialogFrame::keepDefaultFont(field);
  field->setEchoMode(echo);
  field->setText(text);
  return field;
}

// Neither button is the default, so Return in a field starts no download.
void plainButton(QPushButton* button) {
  button->setAutoDefault(false);
  button->setDefault(false);
}

}  // namespace

ChallengeGameDialog::ChallengeGameDialog(QWidget* parent, int style) : parent(parent), style(style) {}

int ChallengeGameDialog::gameLevel(int challenge) {
  switch (challenge) {
    case CHALLENGE_FIENDISH:
      return Constants::GAME_FIENDISH;
    case CHALLENGE_HARD:
      return Constants::GAME_HARD;
    default:
      return Constants::GAME_EASY;
  }
}

QString ChallengeGameDialog::refusalText(const QString& reply) {
  const qsizetype marker = reply.indexOf(ResourceLoader::ERROR_MARKER);
  // A marker at the very start leaves nothing between the dropped characters.
  if (marker < 2) return QString();
  return reply.mid(1, marker - 2);
}

void ChallengeGameDialog::selectDifficulty(const QString& data) {
  selection = data;
  // The challenge asked for is the item that was chosen last.
  difficulty = DialogFrame::itemNumber(selection);
}

void ChallengeGameDialog::download(const QString& email, const QString& password) {
  downloadTried = true;
  std::optional<QString> data;
  if (Game::loader) {
    // Blocks until the server answers or the request fails.
    const BusyCursor busy;
    data = Game::loader->downloadChallengePuzzle(difficulty, email, password);
  }
  if (data && !data->isEmpty()) {
    if (data->contains(ResourceLoader::ERROR_MARKER)) {
      message = refusalText(*data);
    } else if (Game::loader->challengeGameReady()) {
      // Only a checked game proves the account: any other reply neither
      // replaces the remembered account nor starts unchecked cells.
      Game::loader->updatePasswdFile(email, password);
      gameData = data;
    }
    return;
  }
  QString line = NETWORK_ERROR;
  if (FileDownload::errorMessage) line += *FileDownload::errorMessage;
  message = line;
}

std::optional<QString> ChallengeGameDialog::open(const QString&, const QString&, int level) {
  difficulty = level;
  DialogFrame frame(parent, QSize(width, height), 2, DialogFrame::TIGHT_SPACING);
  frame.addHeading(QStringLiteral("Download the Daily Challenge Game"), Qt::AlignCenter);

  const Qt::Alignment labelAlignment = Qt::AlignRight | Qt::AlignVCenter;
  const QString user = Game::loader ? Game::loader->getUser() : QString();
  const QString password = Game::loader ? Game::loader->getPassword() : QString();

  int row = frame.nextRow();
  frame.addCell(frame.makeLabel(QStringLiteral("Email Address:")), row, 0, 1, 1, labelAlignment);
  QLineEdit* emailField = makeField(frame, user, QLineEdit::Normal);
  emailField->setSelection(0, PREFILL_SELECTION);
  frame.addCell(emailField, row, 1);

  row = frame.nextRow();
  frame.addCell(frame.makeLabel(QStringLiteral("Password:")), row, 0, 1, 1, labelAlignment);
  QLineEdit* passwordField = makeField(frame, password, QLineEdit::Password);
  frame.addCell(passwordField, row, 1);

  row = frame.nextRow();
  frame.addCell(frame.makeLabel(QStringLiteral("Select Difficulty:")), row, 0, 1, 1, labelAlignment);
  // EASY starts selected whatever level was passed in.
  QToolBar* items =
      frame.makeRadioBar(difficultyItems(), [this](const QString& data) { selectDifficulty(data); });
  frame.addCell(items, row, 1, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);

  const DialogFrame::OkCancel buttons = frame.makeOkCancelRow();
  QPushButton* ok = buttons.ok;
  QPushButton* cancel = buttons.cancel;
  plainButton(ok);
  plainButton(cancel);
  buttons.row->adjustSize();
  frame.addRow(buttons.row, Qt::AlignCenter);

  auto* signUp = new QLabel(&frame);
  signUp->setFont(Constants::score_font());
  signUp->setTextFormat(Qt::RichText);
  signUp->setText(QStringLiteral("Not registered? <a href=\"%1\">Register online</a> to play today.")
                      .arg(Constants::gameSiteName().toHtmlEscaped()));
  // Unwrapped, the line widens the packed window rather than breaking.
  signUp->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  signUp->setOpenExternalLinks(false);
  // The site's own address, never whatever the markup hands back; a failure
  // to open it leaves the dialog as it is.
  QObject::connect(signUp, &QLabel::linkActivated, &frame,
                   [] { QDesktopServices::openUrl(QUrl(Constants::gameSiteName())); });
  frame.addRow(signUp, Qt::AlignLeft | Qt::AlignTop);

  QObject::connect(ok, &QPushButton::clicked, &frame, [this, &frame, emailField, passwordField] {
    download(emailField->text(), passwordField->text());
    frame.end();
  });
  QObject::connect(cancel, &QPushButton::clicked, &frame, &DialogFrame::end);

  emailField->setFocus(Qt::OtherFocusReason);
  frame.run();
  return gameData;
}

void ChallengeGameDialog::challengeCommand(Game& game) {
  ChallengeGameDialog dialog(Game::shell, 0);
  const std::optional<QString> puzzle = dialog.open(QString(), QStringLiteral("1"), 0);
  const int level = gameLevel(dialog.difficulty);
  if (ResourceLoader::isValidGame(ResourceLoader::PUZZLE_CELLS, puzzle)) {
    // No "Quit Game" question: the day's challenge replaces whatever is on the board.
    game.newGame(level, *puzzle);
    return;
  }
  if (!dialog.downloadTried) return;
  MessageDialog(Game::shell, 0).open(QStringLiteral("Error"), dialog.message);
}
