#include "FuzzSupport.h"

#include <sanitizer/common_interface_defs.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz {

namespace {

// The flags whose values are paths.
constexpr const char* kPathFlags[] = {
    "-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir="};

// Plain concatenation keeps a trailing slash, which an artifact prefix needs.
std::string absolute(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return std::filesystem::current_path().string() + '/' + path;
}

void absolutePaths(int argc, char** argv) {
  // The rewritten arguments must outlive the run.
  static std::vector<std::string> kept;
  kept.reserve(static_cast<std::size_t>(argc));
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.empty()) continue;
    if (arg.front() != '-') {
      arg = absolute(arg);
    } else {
      for (const char* flag : kPathFlags) {
        const std::string prefix = flag;
        if (arg.rfind(prefix, 0) == 0) arg = prefix + absolute(arg.substr(prefix.size()));
      }
    }
    kept.push_back(arg);
    argv[i] = kept.back().data();
  }
}

QTemporaryDir& workDir() {
  // Lives until exit, when its destructor removes the folder.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pipwick-fuzz-XXXXXX"));
  return dir;
}
}  // namespace

void enterTempDir(int* argc, char*** argv) {
  if (argc && argv) absolutePaths(*argc, *argv);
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
