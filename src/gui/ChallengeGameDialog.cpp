#include "gui/ChallengeGameDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>
#include <array>

#include "gui/DialogFrame.h"
#include "gui/Game.h"
#include "gui/MessageDialog.h"
#include "gui/util/Constants.h"
#include "util/FileDownload.h"
#include "util/ResourceLoader.h"

namespace {

// Typing replaces a pre-filled address of up to this many characters.
constexpr int PREFILL_SELECTION = 33;

struct DifficultyItem {
  const char* text;
  const char* tooltip;
  const char* data;
};
constexpr std::array<DifficultyItem, 3> DIFFICULTY_ITEMS = {{
    {"EASY", "Degree of Difficulty: Easy", "0"},
    {"HARD", "Degree of Difficulty: Hard", "1"},
    {"FIENDISH", "Degree of Difficulty: Fiendish", "2"},
}};

QLineEdit* makeField(DialogFrame& frame, const QString& text, QLineEdit::EchoMode echo) {
  auto* field = new QLineEdit(&frame);
  DialogFrame::keepDefaultFont(field);
  field->setEchoMode(echo);
  field->setText(text);
  return field;
}

// Neither button is the default, so Return in a field starts no download;
// both keep the toolkit's font.
void plainButton(QPushButton* button) {
  button->setAutoDefault(false);
  button->setDefault(false);
  DialogFrame::keepDefaultFont(button);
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
  bool isNumber = false;
  const int value = data.toInt(&isNumber);
  difficulty = isNumber ? value : CHALLENGE_EASY;
}

void ChallengeGameDialog::download(const QString& email, const QString& password) {
  downloadTried = true;
  // Blocks until the server answers or the request fails.
  const std::optional<QString> data =
      Game::loader ? Game::loader->downloadChallengePuzzle(difficulty, email, password) : std::nullopt;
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
  auto* items = new QToolBar(&frame);
  DialogFrame::keepDefaultFont(items);
  items->setOrientation(Qt::Horizontal);
  items->setMovable(false);
  items->setFloatable(false);
  items->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* radio = new QActionGroup(items);
  radio->setExclusive(true);
  for (const DifficultyItem& entry : DIFFICULTY_ITEMS) {
    QAction* item = items->addAction(QString::fromLatin1(entry.text));
    item->setToolTip(QString::fromLatin1(entry.tooltip));
    item->setData(QString::fromLatin1(entry.data));
    item->setCheckable(true);
    radio->addAction(item);
  }
  // EASY whatever level was passed in.
  items->actions().first()->setChecked(true);
  QObject::connect(radio, &QActionGroup::triggered, &frame,
                   [this](QAction* item) { selectDifficulty(item->data().toString()); });
  frame.addCell(items, row, 1, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);

  QList<QPushButton*> buttons;
  QGroupBox* buttonRow = frame.makeButtonRow({QStringLiteral("Ok"), QStringLiteral("Cancel")}, &buttons);
  QPushButton* ok = buttons[0];
  QPushButton* cancel = buttons[1];
  plainButton(ok);
  plainButton(cancel);
  QPalette okPalette = ok->palette();
  okPalette.setColor(QPalette::Button, Constants::cell_foreground);
  ok->setPalette(okPalette);
  buttonRow->adjustSize();
  frame.addRow(buttonRow, Qt::AlignCenter);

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
