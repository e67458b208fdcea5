#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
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

// A test fixture that owns one TempWorkDir.
class InTempDir : public ::testing::Test {
 protected:
  TempWorkDir work;
};
