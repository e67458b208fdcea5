#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <optional>

#include "util/PersistentGameState.h"

// The one door to the game's files and to the maker's web server: the game
// packs, the level state, the account file, the challenge download and the
// score upload.
class ResourceLoader {
 public:
  // The cells of a puzzle string, and where a record holds its checksum.
  static constexpr int PUZZLE_CELLS = 81;
  static constexpr int CHECKSUM_AT = 83;
  static constexpr int CHECKSUM_LENGTH = 8;
  // The most of the account file that is read: it holds one line as the game
  // writes it, a few when edited by hand.
  static constexpr qsizetype PASSWD_FILE_LIMIT = 4 * 1024;
  // Marks a server reply that refuses a request.
  static inline const QString ERROR_MARKER = QStringLiteral("#ERROR_");

  ResourceLoader();
  virtual ~ResourceLoader() = default;
  ResourceLoader(const ResourceLoader&) = delete;
  ResourceLoader& operator=(const ResourceLoader&) = delete;

  // Record `index` of a level's pack as an 81-character puzzle string.
  virtual std::optional<QString> loadPuzzle(int level, int index);
  virtual void incrementGameIndex(int level);
  virtual void incrementGameIndex(int level, int times);
  // The record of the level to play next; clears the upload flag.
  virtual std::optional<QString> loadPuzzle(int level);
  virtual QString getUser() const;
  virtual QString getPassword() const;
  virtual void updatePasswdFile(const QString& user, const QString& password);
  virtual int getNextPuzzleIndex(int level) const;
  virtual bool uploadScore() const;
  virtual bool setUploadScore(bool value);
  virtual std::optional<QString> downloadChallengePuzzle(int level, const QString& user,
                                                         const QString& password);
  virtual std::optional<QString> downloadChallengePuzzle(int level);
  // Checks a downloaded challenge record and gives its 81 cells.
  virtual std::optional<QString> loadPuzzle(const QString& record);
  virtual QString uploadChallengePuzzleScore(int level, int score);
  virtual bool bannerAdAvailable();
  virtual int getPuzzlesAvailable(int level) const;
  virtual void saveGameState();
  virtual void saveGameState(const PersistentGameState& state);
  virtual PersistentGameState& loadGameState();
  virtual const QHash<QString, QString>& getPasswords() const;

  int getCurrentGame() const { return currentGame; }
  // Whether the last challenge download brought a checked game to start.
  bool challengeGameReady() const { return challengeGame; }

  // What a pack puzzle taken for printing must leave as it was.
  struct UploadState {
    bool uploadScore;
    int currentGame;
  };
  UploadState saveUploadState() const { return {uploadScoreFlag, currentGame}; }
  void restoreUploadState(const UploadState& state) {
    uploadScoreFlag = state.uploadScore;
    currentGame = state.currentGame;
  }

  // The account file's stored value for a password: the lowercase hex MD5 of
  // its ISO-8859-1 bytes.
  static QString passwordDigest(const QString& password);

  static std::optional<QString> zeroPad(const std::optional<QString>& text);
  static bool isValidGame(int length, const std::optional<QString>& text);
  // True for a puzzle string a game can start from: digits 1 to 9 and blanks,
  // with no digit twice in a row, a column or a box.
  static bool isPlayablePuzzle(const QString& text);
  static QString computeChecksum(const QString& text);
  static bool gamePackExists(int level);
  static std::optional<QString> translatePuzzle(const std::optional<QString>& stored, int index);

  // The pack file of each level.
  static const std::array<QString, 4>& gameDB();

 private:
  void readPasswdFile();

  // What a challenge request brought: the caller's result, and whether it is
  // a checked game that will start on the board.
  struct ChallengeReply {
    std::optional<QString> result;
    bool game = false;
  };
  // The request for an account, leaving the loader's own account untouched.
  ChallengeReply requestChallenge(int level, const QString& forUser, const QString& forPassword);
  // True when a password text is the account file's stored digest, kept as
  // the dialog pre-filled it.
  bool isStoredDigest(const QString& value) const;

  QString passwdFile;
  QString bannerAdFile;
  QString user;
  QString password;
  QHash<QString, QString> passwords;
  // The value the account file stored for the current account, if any.
  QString storedPassword;
  bool uploadScoreFlag = true;
  bool challengeGame = false;
  int currentGame = 0;

  static inline PersistentGameState* gameState = nullptr;
};
