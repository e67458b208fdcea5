#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Writes a file of games/ as a whole: the new bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the old
// name. Whoever reads the file, or restarts after a crash or a full disk, finds
// the old content or the new, never a part of it.
//
// The rename replaces a symbolic link itself: its target, wherever it is, is
// never written nor created. Anything else that is not a regular file (a
// folder, a named pipe) is left alone, and so is a file the player may not
// write.
namespace safefile {

enum class Access {
  // Readable and writable by the owner only, from the moment it exists.
  Private,
  // The old file's permissions; a new file gets the usual ones (0666 less the umask).
  Shared,
};

// What a rewrite keeps of the old file: its bytes from `from` on, when there
// are at most `limit` of them. A longer tail is dropped whole, so that a
// rewrite costs what it writes whatever the old file has grown to.
struct Tail {
  qint64 from = 0;
  qint64 limit = 0;
};

struct Outcome {
  // Why the file does not hold the new bytes, the old file then being as it
  // was; nothing when it does.
  std::optional<QString> failure;
  // The length of an old tail too long to keep, which the new file is without.
  qint64 droppedTail = 0;
};

// Replaces `path` with `head`, followed, when the old file is a regular file
// (not a link), by the `tail` it keeps of it.
Outcome replace(const QString& path, const QByteArray& head, Access access,
                std::optional<Tail> tail = std::nullopt);

// A temporary file that could not be removed, and why.
struct Leftover {
  QString path;
  QString why;
};

// A write stopped before its rename (the game killed, the power cut) leaves its
// temporary file behind for good. Removes those of `targets` from their
// folders: regular files named exactly as replace() names them, never a link
// or anything else. Gives the ones that stay.
std::vector<Leftover> removeLeftovers(const QStringList& targets);

}  // namespace safefile
