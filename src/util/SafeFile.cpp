#include "util/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace safefile {

namespace {

constexpr int NAME_TRIES = 100;
constexpr std::size_t COPY_CHUNK = 64 * 1024;

// A temporary file is named "." + the target's name + "." + a random number in
// 1 to 8 lowercase hex digits. removeLeftovers() takes exactly what has this
// shape, so the names are made and recognised here alone.
constexpr qsizetype RANDOM_DIGITS = 8;
static_assert(sizeof(quint32) * 2 == RANDOM_DIGITS);

QByteArray temporaryPrefix(const QByteArray& targetName) {
  return '.' + targetName + '.';
}

QByteArray randomPart() {
  return QByteArray::number(QRandomGenerator::global()->generate(), 16);
}

bool isTemporaryOf(QByteArrayView name, const QByteArray& targetName) {
  const QByteArray prefix = temporaryPrefix(targetName);
  if (!name.startsWith(prefix)) return false;
  const QByteArrayView digits = name.sliced(prefix.size());
  return !digits.empty() && digits.size() <= RANDOM_DIGITS &&
         std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QString failed(const char* what, int error) {
  return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// A descriptor closed on every path.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, so that a failure to close (which may be a failed write) is seen.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_ = -1;
};

// The temporary file, removed again unless it became the file.
class Temporary {
 public:
  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (!name.isEmpty()) ::unlink(name.constData());
  }
  QByteArray name;
  Descriptor fd;
};

// A folder listing closed on every path.
struct CloseListing {
  void operator()(DIR* listing) const { ::closedir(listing); }
};

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies `length` bytes of `from` from `offset` on, fewer when it ends sooner,
// onto `to`; errno tells a failure.
bool copyTail(int from, off_t offset, off_t length, int to) {
  char buffer[COPY_CHUNK];
  while (length > 0) {
    const ssize_t got =
        ::pread(from, buffer, static_cast<std::size_t>(std::min<off_t>(length, sizeof buffer)), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAll(to, buffer, static_cast<std::size_t>(got))) return false;
    offset += got;
    length -= got;
  }
  return true;
}

// A fresh file beside `target`, made with `mode` (less the umask) and never
// through a link: O_EXCL refuses any name that already exists.
std::optional<QString> createBeside(const QByteArray& target, mode_t mode, Temporary& temp) {
  const QFileInfo info(QFile::decodeName(target));
  const QByteArray prefix =
      QFile::encodeName(info.path()) + '/' + temporaryPrefix(QFile::encodeName(info.fileName()));
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    const QByteArray name = prefix + randomPart();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      temp.name = name;
      temp.fd = Descriptor(fd);
      return std::nullopt;
    }
    if (errno != EEXIST) return failed("cannot make a temporary file", errno);
  }
  return failed("cannot make a temporary file", EEXIST);
}

std::optional<QString> replaceFile(const QByteArray& target, const QByteArray& head, Access access,
                                   std::optional<Tail> tail, qint64& droppedTail) {
  struct stat old {};
  bool oldIsFile = false;
  if (::lstat(target.constData(), &old) == 0) {
    if (S_ISREG(old.st_mode)) {
      // Renaming over it would succeed where an in-place write would not.
      if (::access(target.constData(), W_OK) != 0) return failed("cannot be written", errno);
      oldIsFile = true;
    } else if (!S_ISLNK(old.st_mode)) {
      return QStringLiteral("not a regular file");
    }
  } else if (errno != ENOENT) {
    return failed("cannot be examined", errno);
  }

  // The tail is read from the old file itself, never through a link. One too
  // long is not looked at: the save would grow with it and fail on a disk
  // with room for the head.
  Descriptor tailFrom;
  off_t tailLength = 0;
  if (oldIsFile && tail && old.st_size > tail->from) {
    tailLength = old.st_size - tail->from;
    if (tailLength > tail->limit) {
      droppedTail = tailLength;
      tailLength = 0;
    }
  }
  if (tailLength > 0) {
    tailFrom = Descriptor(::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!tailFrom.valid() || ::fstat(tailFrom.get(), &opened) != 0) return failed("cannot be read", errno);
    if (opened.st_dev != old.st_dev || opened.st_ino != old.st_ino)
      return QStringLiteral("was replaced while being written");
  }

  Temporary temp;
  const mode_t createMode = access == Access::Private || oldIsFile ? 0600 : 0666;
  if (std::optional<QString> failure = createBeside(target, createMode, temp)) return failure;
  // Exact, whatever the umask took away; a new shared file keeps what it got.
  if (access == Access::Private || oldIsFile) {
    const mode_t mode = access == Access::Private ? 0600 : old.st_mode & 07777;
    if (::fchmod(temp.fd.get(), mode) != 0) return failed("cannot set permissions", errno);
  }

  if (!writeAll(temp.fd.get(), head.constData(), static_cast<std::size_t>(head.size())))
    return failed("write failed", errno);
  if (tailFrom.valid() &&
      !copyTail(tailFrom.get(), static_cast<off_t>(tail->from), tailLength, temp.fd.get()))
    return failed("copying its tail failed", errno);
  // Some file systems only report a full disk when the data goes out.
  if (::fdatasync(temp.fd.get()) != 0 && errno != EINVAL) return failed("flush failed", errno);
  if (!temp.fd.close()) return failed("close failed", errno);
  if (::rename(temp.name.constData(), target.constData()) != 0) return failed("cannot replace it", errno);
  temp.name.clear();
  return std::nullopt;
}

}  // namespace

Outcome replace(const QString& path, const QByteArray& head, Access access, std::optional<Tail> tail) {
  qint64 dropped = 0;
  std::optional<QString> failure = replaceFile(QFile::encodeName(path), head, access, tail, dropped);
  // An old file that stays has lost nothing.
  return {failure, failure ? 0 : dropped};
}

std::vector<Leftover> removeLeftovers(const QStringList& targets) {
  // One listing of each folder.
  std::map<QString, QList<QByteArray>> targetsIn;
  for (const QString& target : targets) {
    const QFileInfo info(target);
    targetsIn[info.path()].append(QFile::encodeName(info.fileName()));
  }
  std::vector<Leftover> stay;
  for (const auto& [folder, names] : targetsIn) {
    const std::unique_ptr<DIR, CloseListing> listing(::opendir(QFile::encodeName(folder).constData()));
    if (!listing) {
      if (errno != ENOENT) stay.push_back({folder, failed("cannot be listed", errno)});
      continue;
    }
    QList<QByteArray> found;
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(listing.get());
      if (!entry) break;
      const QByteArrayView name(entry->d_name);
      if (std::any_of(names.begin(), names.end(),
                      [&](const QByteArray& t) { return isTemporaryOf(name, t); }))
        found.append(name.toByteArray());
    }
    if (errno != 0) stay.push_back({folder, failed("cannot be listed", errno)});
    const int at = ::dirfd(listing.get());
    for (const QByteArray& name : found) {
      // Only what the writer makes: a link of that name, or a folder, is not its.
      struct stat info {};
      if (::fstatat(at, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        continue;
      if (::unlinkat(at, name.constData(), 0) != 0 && errno != ENOENT)
        stay.push_back({folder + '/' + QFile::decodeName(name), failed("cannot be removed", errno)});
    }
  }
  return stay;
}

}  // namespace safefile
