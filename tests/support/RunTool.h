#pragma once

#include <QString>
#include <QStringList>

// Runs a command-line tool (pdftotext, pdfinfo, ...) and gives its standard
// output; a tool that fails or hangs fails the test and gives "".
QString runTool(const QString& program, const QStringList& arguments);
