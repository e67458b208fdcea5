#pragma once

#include <QString>
#include <optional>

class QWidget;
class Game;

// The dialog behind the challenge button: account, difficulty and download.
class ChallengeGameDialog {
 public:
  explicit ChallengeGameDialog(QWidget* parent, int style = 0);

  // The downloaded puzzle string, or nothing after Cancel or a failure.
  std::optional<QString> open(const QString& unused1, const QString& unused2, int level);

  // The challenge button's command: run the dialog, then start the game or show why not.
  static void challengeCommand(Game& game);

  int difficulty = 0;
  std::optional<QString> message;

 private:
  QWidget* parent;
};
