/*
 * Moves the whole process into a fresh temporary folder and back, and gives tests helpers to
 * write, read and list files there.
 */
#include "TempWorkDir.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>

TempWorkDir::TempWorkDir() : previous_(QDir::currentPath()) {
  QDir(dir_.path()).mkpath("games");
  QDir::setCurrent(dir_.path());
}

TempWorkDir::~TempWorkDir() {
  // Runs before dir_ is destroyed, so the process has left the folder by the time QTemporaryDir
  // removes it.
  QDir::setCurrent(previous_);
}

void TempWorkDir::write(const QString& relative, const QByteArray& bytes) const {
  QFile f(file(relative));
  QDir().mkpath(QFileInfo(f).absolutePath());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    ADD_FAILURE() << "cannot write " << relative.toStdString();
  f.write(bytes);
}

QStringList entriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

mode_t modeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QByteArray TempWorkDir::read(const QString& relative) const {
  QFile f(file(relative));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}
