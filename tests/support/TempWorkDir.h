#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The game addresses its files relative to the working directory, so each test
// runs in a fresh temporary folder with an empty "games/" inside.
class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;

  QString path() const { return dir_.path(); }
  QString file(const QString& relative) const { return dir_.filePath(relative); }

  void write(const QString& relative, const QByteArray& bytes) const;
  QByteArray read(const QString& relative) const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// Every name in `folder`, hidden files, links and pipes included: a test that
// checks what a write left behind must see all of it.
QStringList entriesOf(const QString& folder);
// The permission bits of `path` itself, not of a link's target; 0 when it is missing.
mode_t modeOf(const QString& path);

// A test fixture that owns one TempWorkDir.
class InTempDir : public ::testing::Test {
 protected:
  TempWorkDir work;
};
