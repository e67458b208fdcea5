#include "FuzzSupport.h"

#include <sanitizer/common_interface_defs.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {
QTemporaryDir& workDir() {
  // Lives until exit, when its destructor removes the folder.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pipwick-fuzz-XXXXXX"));
  return dir;
}
}  // namespace

void enterTempDir() {
  QTemporaryDir& dir = workDir();
  if (!dir.isValid() || !QDir::setCurrent(dir.path()))
    fail("cannot enter a temporary folder", dir.errorString());
  resetGames();
}

void resetGames() {
  QDir games(QStringLiteral("games"));
  if (games.exists() && !games.removeRecursively()) fail("cannot empty games/");
  if (!QDir().mkdir(QStringLiteral("games"))) fail("cannot make games/");
}

void write(const QString& relative, const QByteArray& bytes) {
  QFile file(relative);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    fail("cannot write a test file", relative);
}

QByteArray read(const QString& relative) {
  QFile file(relative);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void fail(const char* what, const QString& detail) {
  const QByteArray line = QByteArray("fuzz property broken: ") + what + ' ' + detail.toUtf8();
  // The sanitizer's report channel stays open when the runner closes stderr
  // to silence the game's own traces.
  __sanitizer_report_error_summary(line.constData());
  std::fprintf(stderr, "%s\n", line.constData());
  std::abort();
}

}  // namespace fuzz
