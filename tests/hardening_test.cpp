// What comes from outside the game, whatever its shape, must neither hang it
// nor exhaust it.
#include <sys/stat.h>
#include <QFileInfo>

#include "Records.h"
#include "TempWorkDir.h"
#include "TestServer.h"
#include "util/FileDownload.h"
#include "util/PersistentGameState.h"
#include "util/ResourceLoader.h"

namespace {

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
