#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Removing and remaking games/ for every input costs a disk folder more than
// the code under test, so the targets lay out only the names they use, from
// whatever the previous input left there. What they take away is removed on a
// helper thread, outside games/.
//
// Makes `relative` a regular file holding `bytes`, whatever stood there.
// When the game replaces it, it is removed on the helper thread.
void write(const QString& relative, const QByteArray& bytes);
// Makes `relative` an empty folder, whatever stood there.
void makeFolder(const QString& relative);
// Removes whatever stands at `relative`; nothing when there is none.
void remove(const QString& relative);
// The file at `relative`, when the game replaces it, is removed on the helper
// thread instead of by the game's rename: for a file that the game wrote and
// is about to replace again.
void retireWhenReplaced(const QString& relative);
// The bytes of a regular file; none when there is no file.
QByteArray read(const QString& relative);
// The names in a folder, hidden ones included, sorted.
QStringList entries(const QString& folder);
// The permission bits of a file, not followed through a link; -1 for none.
int mode(const QString& relative);

// Aborts with a message, so libFuzzer records the input that broke a property.
[[noreturn]] void fail(const char* what, const QString& detail = {});

}  // namespace fuzz

#define FUZZ_CHECK(cond, ...)                                    \
  do {                                                           \
    if (!(cond)) ::fuzz::fail(#cond __VA_OPT__(, ) __VA_ARGS__); \
  } while (false)
