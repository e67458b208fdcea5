/*
 * Moves the process into a new temporary folder for the object's lifetime, and reads and writes
 * files by paths relative to that folder.
 */
#include "TempWorkDir.h"

#include <QFile>
#include <QFileInfo>

TempWorkDir::TempWorkDir() : previous_(QDir::currentPath()) {
  QDir(dir_.path()).mkpath("games");
  QDir::setCurrent(dir_.path());
}

// Leaves the folder before dir_ is destroyed and removes it.
TempWorkDir::~TempWorkDir() {
  QDir::setCurrent(previous_);
}

void TempWorkDir::write(const QString& relative, const QByteArray& bytes) const {
  QFile f(file(relative));
  QDir().mkpath(QFileInfo(f).absolutePath());
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    ADD_FAILURE() << "cannot write " << relative.toStdString();
  f.write(bytes);
}

QByteArray TempWorkDir::read(const QString& relative) const {
  QFile f(file(relative));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}
