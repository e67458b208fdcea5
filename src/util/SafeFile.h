#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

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

// Replaces `path` with `head`, followed, when `keepTailFrom` is not negative
// and the old file is a regular file (not a link), by the old file's bytes from
// that offset on. Gives nothing when the file now holds the new bytes, else
// why it does not, with the old file as it was.
std::optional<QString> replace(const QString& path, const QByteArray& head, Access access,
                               qint64 keepTailFrom = -1);

}  // namespace safefile
