#pragma once

#include <QString>
#include <optional>

class QWidget;
class Game;

// The dialog behind the challenge button: the player's account, one of three
// challenge difficulties, and the download of the day's challenge game.
class ChallengeGameDialog {
 public:
  // The difficulty items, numbered as the server numbers its challenges.
  static constexpr int CHALLENGE_EASY = 0;
  static constexpr int CHALLENGE_HARD = 1;
  static constexpr int CHALLENGE_FIENDISH = 2;

  static inline const QString NETWORK_ERROR =
      QStringLiteral("Network Error! Could not download the challenge game. ");

  explicit ChallengeGameDialog(QWidget* parent, int style = 0);

  // Runs the dialog, download included. The puzzle string of the downloaded
  // game, or nothing after Cancel or a failed download (`message` says why).
  // The two texts are not used; `level` only seeds `difficulty`.
  std::optional<QString> open(const QString& unused1, const QString& unused2, int level);

  // The challenge button's command: run the dialog, then start the downloaded
  // game or show why there is none.
  static void challengeCommand(Game& game);

  // The game level a challenge item is played and scored at.
  static int gameLevel(int challenge);

  // The user's words from a refusal reply: what lies between its first
  // character and the character just before the marker.
  static QString refusalText(const QString& reply);

  // The chosen challenge item: 0 EASY, 1 HARD, 2 FIENDISH; `level` until an
  // item is clicked, then the number that `selection` stands for.
  int difficulty = CHALLENGE_EASY;
  int width = 450;
  int height = 400;
  // The data text of the item chosen last.
  QString selection = QStringLiteral("0");
  std::optional<QString> gameData;
  std::optional<QString> message;
  // Whether "Ok" asked the server; false after Cancel.
  bool downloadTried = false;

 private:
  void selectDifficulty(const QString& data);
  void download(const QString& email, const QString& password);

  QWidget* parent;
  int style;
};
