#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal message box: a heading, a message and "Close", optionally a link
// line; also the congratulation box of a solved board.
class MessageDialog {
 public:
  explicit MessageDialog(QWidget* parent, int style = 0);
  virtual ~MessageDialog() = default;

  virtual void open(const std::optional<QString>& title, const std::optional<QString>& message);
  virtual void open(const std::optional<QString>& title, const std::optional<QString>& message,
                    const std::optional<QString>& link);
  // The congratulation box for a board of `level` solved in `timeText`.
  virtual void open(const QString& timeText, const QString& ignoredText, int level);

  // What the box shows for an absent or blank title or message.
  static inline const QString DEFAULT_TITLE = QStringLiteral("Message Dialog");
  static inline const QString DEFAULT_MESSAGE = QStringLiteral("An unknown error has occurred.");
  static inline const QString LINK_TEXT = QStringLiteral("View Online Scoreboard & Rankings");
  static inline const QString CONGRATULATION_TITLE = QStringLiteral("    Congratulations!    ");

  // "You completed a HARD game in ..." for a level 0 to 3.
  static QString congratulationText(int level, const QString& timeText);
  // The scoreboard page of a level, for the given player when there is one.
  static QString scoreboardLink(int level, const std::optional<QString>& user);

  static inline const QString PACK_PROBLEM_TITLE = QStringLiteral("    Houston, We Have a Problem!    ");
  static inline const QString PACK_PROBLEM_MESSAGE =
      QStringLiteral("Your game pack is corrupted! Please reinstall.");
  // The box for a level whose pack yields no puzzle.
  static void packProblem(QWidget* parent);

 private:
  QWidget* parent;
  int style;
};
