// Staging and installing copy the packs beside the program every time, but a
// level state file only where none exists yet, so a player keeps their place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the old content entirely. A failed open ends this helper only, while the calling test
// carries on.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Runs the staging script through CMake's script mode; the -D definitions must come before -P for
// the script to see them. The quotes keep paths with spaces whole. Returns the raw result of
// std::system, where 0 means success.
int stage(const QString& dest) {
  const std::string command = std::string("'") + PIPWICK_CMAKE + "' -DSRC='" + PIPWICK_SOURCE_DIR +
                              "' -DDEST='" + dest.toStdString() + "' -P '" + PIPWICK_SOURCE_DIR +
                              "/cmake/stage.cmake' >/dev/null";
  return std::system(command.c_str());
}

// Installs from the build tree, with the prefix overridden so that everything lands under the
// test's folder.
int install(const QString& prefix) {
  const std::string command = std::string("'") + PIPWICK_CMAKE + "' --install '" + PIPWICK_BINARY_DIR +
                              "' --prefix '" + prefix.toStdString() + "' >/dev/null";
  return std::system(command.c_str());
}

QString shipped(const QString& name) {
  return QStringLiteral(PIPWICK_SOURCE_DIR "/data/games/") + name;
}

TEST(StagePacks, RefreshesPacksButKeepsAPlayersState) {
  QTemporaryDir dir;
  const QString games = dir.filePath("games/");
  ASSERT_EQ(stage(dir.path()), 0);
  for (int level = 0; level < 4; ++level) {
    const QString n = QString::number(level);
    EXPECT_EQ(readAll(games + "gameRAF" + n), readAll(shipped("gameRAF" + n))) << level;
    EXPECT_EQ(readAll(games + "gameState" + n), readAll(shipped("gameState" + n))) << level;
  }

  // The player is at puzzle 7 of Hard; a pack got damaged.
  const QByteArray played = QByteArray::fromHex("00000007") + readAll(shipped("gameState2")).mid(4);
  // The first four bytes are the index, big-endian, and the rest keeps the shipped count. One more
  // staging run then meets a changed state, a damaged pack and a missing state together.
  writeAll(games + "gameState2", played);
  writeAll(games + "gameRAF1", "broken");
  QFile::remove(games + "gameState3");

  ASSERT_EQ(stage(dir.path()), 0);
  // The three outcomes differ: the played state stays, the pack is restored, and the deleted state
  // comes back fresh.
  EXPECT_EQ(readAll(games + "gameState2"), played);
  EXPECT_EQ(readAll(games + "gameRAF1"), readAll(shipped("gameRAF1")));
  EXPECT_EQ(readAll(games + "gameState3"), readAll(shipped("gameState3")));
}

// Holds the install step to the same rule as staging, since it runs separately through cmake
// --install.
TEST(StagePacks, InstallingAgainKeepsAPlayersState) {
  QTemporaryDir dir;
  const QString games = dir.filePath("games/");
  ASSERT_EQ(install(dir.path()), 0);
  // The program sits directly in the prefix, beside the games folder.
  ASSERT_TRUE(QFile::exists(dir.filePath("pipwick")));
  for (int level = 0; level < 4; ++level) {
    const QString n = QString::number(level);
    EXPECT_EQ(readAll(games + "gameRAF" + n), readAll(shipped("gameRAF" + n))) << level;
    EXPECT_EQ(readAll(games + "gameState" + n), readAll(shipped("gameState" + n))) << level;
  }
  const QByteArray played = QByteArray::fromHex("00000009") + readAll(shipped("gameState1")).mid(4);
  writeAll(games + "gameState1", played);
  ASSERT_EQ(install(dir.path()), 0);
  EXPECT_EQ(readAll(games + "gameState1"), played);
  // A level that was not played still has its fresh state.
  EXPECT_EQ(readAll(games + "gameState0"), readAll(shipped("gameState0")));
}

}  // namespace
