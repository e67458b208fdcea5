#include "FuzzSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The targets check what the game writes, not whether a disk keeps it through
// a power cut. A flush to the disk for every file the game replaces would have
// the file targets wait on the disk most of the time, so within a fuzz target
// these stand in for the C library's, for the game's code and Qt's alike: the
// game's writers still call them, on the same paths, and they still refuse a
// descriptor that is not open.
extern "C" int fsync(int fd) {
  return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
}
extern "C" int fdatasync(int fd) {
  return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
}

namespace fuzz {

namespace {

// The flags whose values are paths.
constexpr const char* kPathFlags[] = {
    "-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir="};

// Plain concatenation keeps a trailing slash, which an artifact prefix needs.
std::string absolute(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return std::filesystem::current_path().string() + '/' + path;
}

void absolutePaths(int argc, char** argv) {
  // The rewritten arguments must outlive the run.
  static std::vector<std::string> kept;
  kept.reserve(static_cast<std::size_t>(argc));
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.empty()) continue;
    if (arg.front() != '-') {
      arg = absolute(arg);
    } else {
      for (const char* flag : kPathFlags) {
        const std::string prefix = flag;
        if (arg.rfind(prefix, 0) == 0) arg = prefix + absolute(arg.substr(prefix.size()));
      }
    }
    kept.push_back(arg);
    argv[i] = kept.back().data();
  }
}

QTemporaryDir& workDir() {
  // Lives until exit, when its destructor removes the folder.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pipwick-fuzz-XXXXXX"));
  return dir;
}

// What the targets take out of games/ waits in retired/ beside it, and a
// helper thread removes it. On a disk that discards the blocks it frees,
// removing a file whose data has reached the disk waits on the disk, and
// every file the game replaces has: its rename over the old name sends the
// data out. Off the fuzzing thread, those waits overlap the next inputs.
class Retired {
 public:
  static Retired& get() {
    static Retired retired;
    return retired;
  }

  // Moves `name` into retired/, or with `link` adds a second name for it
  // there, so that the game replacing it does not remove it.
  bool add(const QByteArray& name, bool link) {
    char entry[kNameSize];
    unsigned long long at = 0;
    {
      const std::lock_guard guard(lock_);
      at = made_;
    }
    nameOf(at, entry);
    if ((link ? ::link(name.constData(), entry) : ::rename(name.constData(), entry)) != 0) return false;
    bool help = false;
    {
      const std::lock_guard guard(lock_);
      ++made_;
      help = made_ - claimed_ > kMostWaiting;
      if (help) at = claimed_++;
    }
    wake_.notify_one();
    // Never more than a bounded number waiting, however slow the disk.
    if (help) removeEntry(at);
    return true;
  }

  ~Retired() {
    {
      const std::lock_guard guard(lock_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  static constexpr std::size_t kNameSize = 48;
  // A link's other name is usually gone a few inputs later; the newest
  // entries wait, so the game's rename is what leaves the helper the last name.
  static constexpr unsigned long long kLag = 8;
  static constexpr unsigned long long kMostWaiting = 4096;

  Retired() {
    if (::mkdir("retired", 0755) != 0 && errno != EEXIST) fail("cannot make retired/");
    thread_ = std::thread([this] { run(); });
  }

  static void nameOf(unsigned long long at, char (&entry)[kNameSize]) {
    std::snprintf(entry, sizeof entry, "retired/%llu", at);
  }

  // No allocation here: libFuzzer counts the heap of every thread while an
  // input runs.
  static void removeEntry(unsigned long long at) {
    char entry[kNameSize];
    nameOf(at, entry);
    if (::unlink(entry) != 0 && errno == EISDIR) ::rmdir(entry);
  }

  void run() {
    std::unique_lock guard(lock_);
    for (;;) {
      wake_.wait(guard, [this] { return stopping_ || made_ - claimed_ > kLag; });
      if (stopping_) return;
      const unsigned long long at = claimed_++;
      guard.unlock();
      removeEntry(at);
      guard.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  unsigned long long made_ = 0;
  unsigned long long claimed_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

void enterTempDir(int* argc, char*** argv) {
  if (argc && argv) absolutePaths(*argc, *argv);
  QTemporaryDir& dir = workDir();
  if (!dir.isValid() || !QDir::setCurrent(dir.path()))
    fail("cannot enter a temporary folder", dir.errorString());
  resetGames();
  // Made after the folder, so it stops before the folder goes.
  Retired::get();
}

void resetGames() {
  QDir games(QStringLiteral("games"));
  if (games.exists() && !games.removeRecursively()) fail("cannot empty games/");
  if (!QDir().mkdir(QStringLiteral("games"))) fail("cannot make games/");
}

void remove(const QString& relative) {
  const QByteArray name = QFile::encodeName(relative);
  if (!Retired::get().add(name, false) && errno != ENOENT) fail("cannot remove a test file", relative);
}

void write(const QString& relative, const QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(relative);
  const auto size = static_cast<std::size_t>(bytes.size());
  constexpr int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  // A file no longer than the new bytes is overwritten in place, which costs
  // no new inode. Its data is on the disk (the game's rename sent it there),
  // so it goes to the helper thread when the game replaces it.
  int fd = ::open(name.constData(), flags);
  struct stat info {};
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::size_t>(info.st_size) <= size) {
    const bool written = ::pwrite(fd, bytes.constData(), size, 0) == static_cast<ssize_t>(size);
    if (::close(fd) != 0 || !written) fail("cannot write a test file", relative);
    retireWhenReplaced(relative);
    return;
  }
  // Anything else makes way for a new file: cutting a file short would wait
  // for the disk to finish writing it out. A new file's data is not on the
  // disk yet, so the game's rename over it costs nothing.
  if (fd >= 0) ::close(fd);
  remove(relative);
  fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0644);
  if (fd < 0) fail("cannot write a test file", relative);
  const bool written = ::write(fd, bytes.constData(), size) == static_cast<ssize_t>(size);
  if (::close(fd) != 0 || !written) fail("cannot write a test file", relative);
}

void makeFolder(const QString& relative) {
  const QByteArray name = QFile::encodeName(relative);
  struct stat info {};
  if (::lstat(name.constData(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return;
    remove(relative);
  }
  if (::mkdir(name.constData(), 0755) != 0) fail("cannot make a test folder", relative);
}

void retireWhenReplaced(const QString& relative) {
  if (!Retired::get().add(QFile::encodeName(relative), true)) fail("cannot link a test file", relative);
}

QStringList entries(const QString& folder) {
  // Read straight from the folder: opendir() would take a 32 KiB buffer from
  // the sanitizer's heap for every call.
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail("cannot list a folder", folder);
  QStringList names;
  alignas(8) char buffer[4096];
  for (long got; (got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0) fail("cannot list a folder", folder);
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names << QFile::decodeName(entry->d_name);
    }
  }
  ::close(fd);
  std::sort(names.begin(), names.end());
  return names;
}

int mode(const QString& relative) {
  struct stat info {};
  if (::lstat(QFile::encodeName(relative).constData(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

QByteArray read(const QString& relative) {
  const int fd = ::open(QFile::encodeName(relative).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray bytes;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    bytes.append(buffer, got);
    // A regular file that gives less than was asked for has ended.
    if (static_cast<std::size_t>(got) < sizeof buffer) break;
  }
  ::close(fd);
  return bytes;
}

void fail(const char* what, const QString& detail) {
  const QByteArray line = QByteArray("fuzz property broken: ") + what + ' ' + detail.toUtf8();
  // The sanitizer's report channel stays open when the runner closes stderr
  // to silence the game's own traces.
  __sanitizer_report_error_summary(line.constData());
  std::fprintf(stderr, "%s\n", line.constData());
  std::abort();
}

}  // namespace fuzz
