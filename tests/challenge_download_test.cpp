/*
 * Runs the challenge download, score upload and banner download of ResourceLoader against a local
 * test server and checks both what the loader returns and what the server received. A test sets
 * the reply with server.answer, calls the loader, then looks at the result, the loader's state,
 * the recorded requests or the files in the work directory. The reply stays in force until the
 * next answer, so one setting can serve several requests. The helpers at the top build records
 * independently of the loader, and the fixture supplies loaders that are fresh or already in a
 * pack game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>
#include <QFile>
#include <QUrl>
#include <memory>

#include "support/OnlineTest.h"
#include "support/Records.h"
#include "support/TempWorkDir.h"
#include "support/TestServer.h"
#include "util/FileDownload.h"
#include "util/ResourceLoader.h"

namespace {

using Reply = TestServer::Reply;
using ::testing::HasSubstr;
using ::testing::Not;

// 81 characters, with a space for an empty cell. The first and last are digits, so trimming a
// reply that holds only these cells leaves the length at 81.
const QString kPuzzle = "53  7    6  195    98    6 8   6   34  8 3  17   2   6 6    28    419  5    8  79";

// Worked out here rather than by the loader, whose check is under test.
QString checksumOf(const QString& cells) {
  const QByteArray bytes = cells.toUtf8();
  // The inner call with Z_NULL returns Adler-32's starting value, which is 1 and not 0. Starting
  // the sum from 0 would give a different checksum.
  const uLong sum = adler32(adler32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                            static_cast<uInt>(bytes.size()));
  // QString::number drops leading zeros, so a sum of 0x0abc1234 would come out as the seven digits
  // abc1234. Padding to eight keeps the record at 92 characters and its final $ at index 91. The
  // digits are lowercase.
  return QString::number(static_cast<quint32>(sum), 16).rightJustified(8, QChar('0'));
}

// The layout the index arithmetic below depends on: ^ at 0, the cells at 1 to 81, the separator at
// 82, the checksum at 83 to 90 and $ at 91, 92 characters together. The separator lies outside the
// checksum, so changing it leaves the checksum valid.
QString recordOf(const QString& cells, QChar separator = QChar('#')) {
  return "^" + cells + separator + checksumOf(cells) + "$";
}

class ChallengeDownload : public OnlineTest {
 protected:
  // Each call builds a new loader over the same work directory, so calling it again within a test
  // stands for quitting and restarting the game: only what was written to files carries over.
  std::unique_ptr<ResourceLoader> startGame() { return std::make_unique<ResourceLoader>(); }

  // A loader whose last pack puzzle was record 7 of level 2, so that the
  // upload flag is down and currentGame is 7, with an account on file.
  std::unique_ptr<ResourceLoader> afterAPackGame() {
    // The 2 in the file name is the level passed to loadPuzzle below. Both files are written
    // before the loader is constructed, so they are in place whenever it reads them.
    work.write("games/gameState2", records::state(7, 100));
    work.write("games/ident", "*old@example.com:oldvalue\n");
    auto loader = startGame();
    loader->loadPuzzle(2);
    return loader;
  }
};

TEST_F(ChallengeDownload, ResultFollowsTheReply) {
  const QString record = recordOf(kPuzzle);
  QString wrongChecksum = record;
  // Index 85 is the third checksum digit. Swapping it for 0 or 1 always changes it yet leaves a
  // hex digit, so length and frame stay right and only the checksum comparison can refuse the
  // record.
  wrongChecksum[85] = wrongChecksum[85] == QChar('0') ? QChar('1') : QChar('0');
  QString noEnd = record;
  noEnd[91] = QChar('x');
  QString noStart = record;
  noStart[0] = QChar('x');
  // 1 + 84 + 7 = 92 characters, exactly the length of a record. Unlike the reply that merely lacks
  // its ^, this one carries #ERROR_ and must come back as text instead of being refused as a
  // damaged record.
  const QString error92 = QStringLiteral("x") + QString(84, QChar('.')) + QStringLiteral("#ERROR_");
  ASSERT_EQ(error92.size(), 92);
  struct Case {
    const char* what;
    Reply reply;
    // nullopt means the reply was taken for a record and refused. A string is either the cells of
    // a good record or the trimmed reply handed through, and an empty one covers blank replies and
    // HTTP errors alike; errorMessage tells those two apart.
    std::optional<QString> result;
    bool errorMessage;
  };
  // Blanks around the reply are trimmed before its length counts, so the 93-character case is
  // still 93 after its line end is gone. The uppercase case computes its expectation because a
  // checksum made of decimal digits alone is the same in both cases, and the record is then good.
  const Case cases[] = {
      {"good record", Reply::text(record.toStdString()), kPuzzle, false},
      {"surrounded by blanks and a line end", Reply::text(" \t" + record.toStdString() + "\r\n"), kPuzzle,
       false},
      {"any separator", Reply::text(recordOf(kPuzzle, QChar('@')).toStdString()), kPuzzle, false},
      {"wrong checksum", Reply::text(wrongChecksum.toStdString()), std::nullopt, false},
      {"uppercase checksum",
       Reply::text(("^" + kPuzzle + "#" + checksumOf(kPuzzle).toUpper() + "$").toStdString()),
       checksumOf(kPuzzle) == checksumOf(kPuzzle).toUpper() ? std::optional(kPuzzle) : std::nullopt, false},
      {"no final $", Reply::text(noEnd.toStdString()), std::nullopt, false},
      {"no leading ^", Reply::text(noStart.toStdString()), std::nullopt, false},
      {"91 characters", Reply::text(record.left(91).toStdString()), record.left(91), false},
      {"93 characters", Reply::text((record + "$").toStdString() + "\n"), record + "$", false},
      {"error text of 92 characters", Reply::text(error92.toStdString()), error92, false},
      {"error text", Reply::text(" xDenied #ERROR_LOGIN\n"), QStringLiteral("xDenied #ERROR_LOGIN"), false},
      {"empty body", Reply::text(""), QString(), false},
      {"blank body", Reply::text(" \r\n"), QString(), false},
      {"not found", Reply::text("", 404), QString(), true},
      {"server error", Reply::text("oops", 500), QString(), true},
  };
  // One loader serves the whole table, so a result or message left over from an earlier reply
  // would show up in a later case.
  auto loader = startGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.answer(c.reply);
    EXPECT_EQ(loader->downloadChallengePuzzle(1, kUser, kPassword), c.result);
    EXPECT_EQ(FileDownload::errorMessage.has_value(), c.errorMessage);
  }
  // A right frame and checksum around cells no one can solve: refused like a
  // damaged record.
  for (const records::Broken& broken : records::unsolvableFrom(kPuzzle)) {
    SCOPED_TRACE(broken.what);
    server.answer(Reply::text(recordOf(broken.cells).toStdString()));
    EXPECT_EQ(loader->downloadChallengePuzzle(1, kUser, kPassword), std::nullopt);
    // errorMessage is static and the table above ended with a server error that set it, so this
    // also shows that a later download clears the old message.
    EXPECT_FALSE(FileDownload::errorMessage.has_value());
    // This loader accepted good records earlier in the table, so a ready state surviving from one
    // of them would fail here.
    EXPECT_FALSE(loader->challengeGameReady());
  }
}

TEST_F(ChallengeDownload, AnUnreachableServerGivesAnEmptyTextAndTheReason) {
  auto loader = startGame();
  server.goOffline();
  // No reply is an empty text, not nullopt, which is kept for refused records. A caller has to
  // look at errorMessage to learn that the connection failed.
  EXPECT_EQ(loader->downloadChallengePuzzle(0, kUser, kPassword), QString());
  ASSERT_TRUE(FileDownload::errorMessage.has_value());
  EXPECT_FALSE(FileDownload::errorMessage->isEmpty());
}

TEST_F(ChallengeDownload, SendsTheAccountAndTheKeyedHash) {
  server.answer(Reply::text(recordOf(kPuzzle).toStdString()));
  auto loader = startGame();
  ASSERT_EQ(loader->downloadChallengePuzzle(2, kUser, kPassword), kPuzzle);
  // auto takes a copy, so the reference below stays valid while later downloads add requests. It
  // also means the copy does not grow, which is why the second count asks the server again.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const TestServer::Request& request = requests[0];
  EXPECT_EQ(request.path, "/challenge/");
  EXPECT_EQ(request.param("uniqueid"), kUser);
  EXPECT_EQ(request.param("game_level"), "2");
  EXPECT_EQ(request.param("passwd"), TestServer::challengeHash(kUser, 2, kPassword));
  EXPECT_TRUE(request.hashValid);
  // uniqueid, game_level and passwd; the count shows that nothing else is sent along.
  EXPECT_EQ(request.params.size(), 3u);

  // The single-argument form asks for the loader's current account.
  ASSERT_EQ(loader->downloadChallengePuzzle(0), kPuzzle);
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].param("passwd"), TestServer::challengeHash(kUser, 0, kPassword));
}

TEST_F(ChallengeDownload, OnlyAGameThatStartsMakesItTheChallengeGame) {
  const QString record = recordOf(kPuzzle);
  QString wrongChecksum = record;
  // Index 90 is the last checksum digit, just before the $.
  wrongChecksum[90] = wrongChecksum[90] == QChar('0') ? QChar('1') : QChar('0');
  struct Case {
    const char* what;
    Reply reply;
  };
  // Some of these return text and some nullopt, but none may start a game. The bare cells are 81
  // characters, not 92, so they count as plain text. The last entry picks element 2 of
  // unsolvableFrom and so depends on the order of that list.
  const Case failures[] = {
      {"error reply", Reply::text("x #ERROR_NO_GAME")},
      {"empty body", Reply::text("")},
      {"status 500", Reply::text("", 500)},
      {"bad record", Reply::text(wrongChecksum.toStdString())},
      {"wrong length", Reply::text(record.left(91).toStdString())},
      {"81 cells without a record", Reply::text(kPuzzle.toStdString())},
      {"a checked record whose cells make no board",
       Reply::text(recordOf(QString(kPuzzle).replace('5', 'x')).toStdString())},
      {"a checked record with a digit twice in a box",
       Reply::text(recordOf(records::unsolvableFrom(kPuzzle)[2].cells).toStdString())},
  };
  auto loader = afterAPackGame();
  ASSERT_FALSE(loader->uploadScore());
  ASSERT_EQ(loader->getCurrentGame(), 7);
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    server.answer(c.reply);
    // The return value is left alone here; what matters is that flag, game number and account stay
    // as the pack game left them. The loader is shared by the cases, so a change made by one
    // failure would also break the checks after it.
    loader->downloadChallengePuzzle(0, kUser, kPassword);
    EXPECT_FALSE(loader->uploadScore());
    EXPECT_EQ(loader->getCurrentGame(), 7);
    EXPECT_EQ(loader->getUser(), "old@example.com");
    EXPECT_EQ(loader->getPassword(), "oldvalue");
  }
  server.goOffline();
  loader->downloadChallengePuzzle(0, kUser, kPassword);
  EXPECT_FALSE(loader->uploadScore());
  EXPECT_EQ(loader->getCurrentGame(), 7);
  EXPECT_EQ(loader->getUser(), "old@example.com");

  server.goOnline();
  server.answer(Reply::text(record.toStdString()));
  ASSERT_EQ(loader->downloadChallengePuzzle(0, kUser, kPassword), kPuzzle);
  EXPECT_TRUE(loader->uploadScore());
  // A challenge game has number 0, which replaces the 7 of the pack game and is later sent as
  // gameid.
  EXPECT_EQ(loader->getCurrentGame(), 0);
  EXPECT_EQ(loader->getUser(), kUser);
  // The account is switched only together with a game that starts, and the password is held as it
  // was passed in.
  EXPECT_EQ(loader->getPassword(), kPassword);

  // The next pack puzzle makes the board's game an ordinary one again.
  loader->loadPuzzle(2);
  EXPECT_FALSE(loader->uploadScore());
}

TEST_F(ChallengeDownload, UploadsTheScoreOfTheChallengeGame) {
  auto loader = afterAPackGame();
  server.answer(Reply::text(recordOf(kPuzzle).toStdString()));
  ASSERT_EQ(loader->downloadChallengePuzzle(2, kUser, kPassword), kPuzzle);

  server.answer(Reply::text("  SCORED 754\r\n"));
  // The level comes from this call and not from the download, which asked for 2. The server's text
  // is returned trimmed.
  EXPECT_EQ(loader->uploadChallengePuzzleScore(3, 754), "SCORED 754");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  const TestServer::Request& upload = requests[1];
  EXPECT_EQ(upload.path, "/uploadscore/");
  EXPECT_EQ(upload.param("uniqueid"), kUser);
  // The download sends a keyed hash in passwd, while the score upload sends the password value the
  // loader holds, here the typed one. The keyed hash of an upload travels in ts.
  EXPECT_EQ(upload.param("passwd"), kPassword);
  EXPECT_EQ(upload.param("game_level"), "3");
  EXPECT_EQ(upload.param("score"), "754");
  EXPECT_EQ(upload.param("gameid"), "0");
  EXPECT_EQ(upload.param("ts"), TestServer::scoreHash(kUser, 3, 754));
  EXPECT_TRUE(upload.hashValid);
  EXPECT_EQ(upload.params.size(), 6u);
}

TEST_F(ChallengeDownload, AFailedUploadSaysSo) {
  auto loader = startGame();
  server.answer(Reply::text("", 500));
  EXPECT_EQ(loader->uploadChallengePuzzleScore(1, 60), "FAILED_TO_SCORE");
  server.goOffline();
  EXPECT_EQ(loader->uploadChallengePuzzleScore(1, 60), "FAILED_TO_SCORE");
  server.goOnline();
  server.answer(Reply::text(""));
  // An empty reply with a good status is not a failure: FAILED_TO_SCORE is returned only when the
  // request itself fails, as with status 500 or no connection above.
  EXPECT_EQ(loader->uploadChallengePuzzleScore(1, 60), "");
}

TEST_F(ChallengeDownload, AReturningPlayerSendsWhatTheTypedPasswordSent) {
  server.answer(Reply::text(recordOf(kPuzzle).toStdString()));
  const QString typedHash = TestServer::challengeHash(kUser, 1, kPassword);
  // The identity file keeps the MD5 digest instead of the typed password. The loader must
  // therefore build the same request hash from either form, and must not digest a stored digest
  // again.
  const QString digest = TestServer::md5Hex(kPassword);

  // First run: the password is typed; the dialog then stores the account.
  {
    auto loader = startGame();
    ASSERT_EQ(loader->downloadChallengePuzzle(1, kUser, kPassword), kPuzzle);
    loader->updatePasswdFile(kUser, kPassword);
  }
  const QByteArray stored = work.read("games/ident");
  EXPECT_EQ(stored, ("*" + kUser + ":" + digest + "\n").toUtf8());

  // Two later runs: the pre-filled stored value is kept, downloaded with twice,
  // used for the score, and written back as it was.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    auto loader = startGame();
    const QString prefilled = loader->getPassword();
    // The loader reads the account at the start, so the digest, not the typed password, is what a
    // dialog would be filled with.
    ASSERT_EQ(prefilled, digest);
    for (int download = 0; download < 2; ++download) {
      server.answer(Reply::text(recordOf(kPuzzle).toStdString()));
      ASSERT_EQ(loader->downloadChallengePuzzle(1, kUser, prefilled), kPuzzle);
      // The second pass repeats download and write-back with the value the loader now holds. If
      // either step digested it again, the file or the hash sent would differ from the first run.
      loader->updatePasswdFile(kUser, loader->getPassword());
      EXPECT_EQ(work.read("games/ident"), stored);
      EXPECT_EQ(server.requests().back().param("passwd"), typedHash);
      EXPECT_TRUE(server.requests().back().hashValid);
    }
    server.answer(Reply::text("ok"));
    loader->uploadChallengePuzzleScore(1, 100);
    // After a restart the loader knows only the digest, so that is what the upload carries, where
    // a session with a typed password sends the password itself.
    EXPECT_EQ(server.requests().back().param("passwd"), digest);
  }

  // Typing the password again still goes the ordinary way.
  auto loader = startGame();
  server.answer(Reply::text(recordOf(kPuzzle).toStdString()));
  ASSERT_EQ(loader->downloadChallengePuzzle(1, kUser, kPassword), kPuzzle);
  EXPECT_EQ(server.requests().back().param("passwd"), typedHash);
  loader->updatePasswdFile(kUser, QStringLiteral("another"));
  EXPECT_EQ(work.read("games/ident"), ("*" + kUser + ":" + TestServer::md5Hex("another") + "\n").toUtf8());
}

TEST_F(ChallengeDownload, AStoredValueThatIsNoDigestIsTakenAsTyped) {
  work.write("games/ident", ("*" + kUser + ":not-a-digest\n").toUtf8());
  server.answer(Reply::text(recordOf(kPuzzle).toStdString()));
  auto loader = startGame();
  // The stored text does not have the form of a digest, so it is hashed like a typed password for
  // the request and turned into a digest when written back.
  ASSERT_EQ(loader->downloadChallengePuzzle(1, kUser, loader->getPassword()), kPuzzle);
  EXPECT_EQ(server.requests().back().param("passwd"), TestServer::challengeHash(kUser, 1, "not-a-digest"));
  loader->updatePasswdFile(kUser, loader->getPassword());
  EXPECT_EQ(work.read("games/ident"),
            ("*" + kUser + ":" + TestServer::md5Hex("not-a-digest") + "\n").toUtf8());
}

TEST_F(ChallengeDownload, TheRecordCheckTellsWhatItChecked) {
  auto loader = startGame();
  const QString record = recordOf(kPuzzle);
  ::testing::internal::CaptureStdout();
  // This overload takes the record text directly, so the check runs without a server.
  const std::optional<QString> puzzle = loader->loadPuzzle(record);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(puzzle, kPuzzle);
  // mid(83) runs from the first checksum digit to the end of the record, so the expected line ends
  // with the $ as well.
  EXPECT_EQ(out, ("Puzzle: " + kPuzzle + "\ncheckSum: " + record.mid(83) + "\n").toStdString());

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(loader->loadPuzzle(QStringLiteral("no frame")), std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // Both frame characters are present but nothing lies between them, so the check must refuse the
  // text without relying on the positions of a full record.
  EXPECT_EQ(loader->loadPuzzle(QStringLiteral("^$")), std::nullopt);
}

TEST_F(ChallengeDownload, NoAddressPasswordOrHashIsWrittenOut) {
  auto loader = startGame();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  server.answer(Reply::text(recordOf(kPuzzle).toStdString()));
  // This download succeeds, so the uploads below run under kUser and scoreHash(kUser, 1, 42) is
  // the hash they would send. The 403 and the offline calls then cover the error paths, where a
  // message could quote the request.
  loader->downloadChallengePuzzle(1, kUser, kPassword);
  server.answer(Reply::text("", 403));
  loader->downloadChallengePuzzle(1, kUser, kPassword);
  loader->uploadChallengePuzzleScore(1, 42);
  server.goOffline();
  loader->downloadChallengePuzzle(1, kUser, kPassword);
  loader->uploadChallengePuzzleScore(1, 42);
  loader->bannerAdAvailable();
  const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  // The password is also looked for percent-encoded, the form it takes in a URL. The parameter
  // names are included because a printed query string would contain them whatever its values.
  for (const QString& secret :
       {kUser, kPassword, QString(QUrl::toPercentEncoding(kPassword)),
        TestServer::challengeHash(kUser, 1, kPassword), TestServer::scoreHash(kUser, 1, 42),
        TestServer::REQUEST_KEY, QStringLiteral("uniqueid"), QStringLiteral("passwd")})
    EXPECT_THAT(out, Not(HasSubstr(secret.toStdString())));
}

TEST_F(ChallengeDownload, BannerIsDownloadedIntoItsFile) {
  // The file already has content, so the exact comparison below fails if the new banner is
  // appended instead of replacing it.
  work.write("games/currentAd", "yesterday's banner");
  server.answer(Reply::text("<img src=banner.png>"));
  auto loader = startGame();
  EXPECT_TRUE(loader->bannerAdAvailable());
  EXPECT_EQ(work.read("games/currentAd"), "<img src=banner.png>");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/embedads/");
}

}  // namespace
