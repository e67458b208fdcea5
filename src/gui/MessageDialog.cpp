#include "gui/MessageDialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#include "gui/DialogFrame.h"
#include "gui/Game.h"
#include "gui/util/Constants.h"
#include "util/FileDownload.h"

namespace {
constexpr int LINK_FONT_SIZE = 14;

// Blank means nothing is left once every character up to U+0020 is cut from
// both ends, so tabs and line breaks count as blanks.
bool isBlank(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0x20; });
}

QString orDefault(const std::optional<QString>& text, const QString& fallback) {
  return text && !isBlank(*text) ? *text : fallback;
}

}  // namespace

void MessageDialog::packProblem(QWidget* parent) {
  MessageDialog(parent).open(PACK_PROBLEM_TITLE, PACK_PROBLEM_MESSAGE);
}

MessageDialog::MessageDialog(QWidget* parent, int style) : parent(parent), style(style) {}

void MessageDialog::open(const std::optional<QString>& title, const std::optional<QString>& message) {
  open(title, message, std::nullopt);
}

void MessageDialog::open(const std::optional<QString>& title, const std::optional<QString>& message,
                         const std::optional<QString>& link) {
  DialogFrame frame(parent, DialogFrame::SMALL, 1, DialogFrame::MESSAGE_SPACING);
  frame.addHeading(orDefault(title, DEFAULT_TITLE));
  // Not wrapped: a long message widens the box.
  frame.addRow(frame.makeMessage(orDefault(message, DEFAULT_MESSAGE)));
  QPushButton* close = frame.makeButton(QStringLiteral("Close"));
  frame.addRow(close);
  QObject::connect(close, &QPushButton::clicked, &frame, &DialogFrame::end);

  // A link of blanks still counts as a link.
  if (link && !link->isEmpty()) {
    auto* line = new QLabel(&frame);
    line->setTextFormat(Qt::RichText);
    line->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(link->toHtmlEscaped(), LINK_TEXT.toHtmlEscaped()));
    line->setFont(Constants::getFont(LINK_FONT_SIZE, Constants::BOLD, QStringLiteral("Arial")));
    line->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    line->setOpenExternalLinks(false);
    // The address given here is opened, not whatever the label's markup yields.
    const QString target = *link;
    QObject::connect(line, &QLabel::linkActivated, &frame,
                     [target] { QDesktopServices::openUrl(QUrl(target)); });
    frame.addRow(line);
  }
  frame.run();
}

void MessageDialog::open(const QString& timeText, const QString&, int level) {
  std::optional<QString> user;
  if (Game::loader) user = Game::loader->getUser();
  open(CONGRATULATION_TITLE, congratulationText(level, timeText), scoreboardLink(level, user));
}

QString MessageDialog::congratulationText(int level, const QString& timeText) {
  const QString article = level == Constants::GAME_EASY ? QStringLiteral("an ") : QStringLiteral("a ");
  return QStringLiteral("You completed ") + article + Constants::GAME_DIFFICULTY.at(level).toUpper() +
         QStringLiteral(" game in ") + timeText;
}

QString MessageDialog::scoreboardLink(int level, const std::optional<QString>& user) {
  QString link = Constants::gameScoreboardURL() + QStringLiteral("?game_level=") + QString::number(level);
  // Encoded, so that an address holding "&" or "#" cannot change the query.
  if (user && !user->isEmpty()) link += QStringLiteral("&uniqueid=") + FileDownload::formEncoded(*user);
  return link;
}
