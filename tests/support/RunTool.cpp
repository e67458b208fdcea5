/*
 * Starts the tool, waits up to 30 seconds for it to end with exit code 0, and decodes its output
 * as UTF-8.
 */
#include "RunTool.h"

#include <gtest/gtest.h>
#include <QProcess>

QString runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}
