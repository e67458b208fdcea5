#pragma once

#include <QByteArray>
#include <QString>

// Helpers shared by the fuzz targets. The game addresses its files relative to
// the working directory, so every target works inside a private temporary
// folder with a "games/" inside.
namespace fuzz {

// Moves the process into its own temporary folder, removed again at exit.
// Relative paths among libFuzzer's arguments (corpus folders, artifact and
// dictionary paths) are made absolute first, so they still mean what the
// caller meant. Call it from LLVMFuzzerInitialize with its arguments.
void enterTempDir(int* argc, char*** argv);
// Empties games/ so each input starts from a folder the game could meet.
void resetGames();

void write(const QString& relative, const QByteArray& bytes);
QByteArray read(const QString& relative);

// Aborts with a message, so libFuzzer records the input that broke a property.
[[noreturn]] void fail(const char* what, const QString& detail = {});

}  // namespace fuzz

#define FUZZ_CHECK(cond, ...)                                    \
  do {                                                           \
    if (!(cond)) ::fuzz::fail(#cond __VA_OPT__(, ) __VA_ARGS__); \
  } while (false)
