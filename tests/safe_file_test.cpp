// A save survives a power cut only when its bytes reach the disk before the
// rename puts them in place: a renamed file whose data never went out may come
// back empty. A failing flush is hard to get from a real disk, so this program
// alone is linked with the C library's fdatasync wrapped (see
// tests/CMakeLists.txt): the writer runs for real on real files, and only the
// kernel's answer for the files a test names is forced.
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <vector>

#include "TempWorkDir.h"
#include "util/SafeFile.h"

namespace {

// What the wrapped fdatasync saw of one call on a watched folder.
struct Flush {
  QString file;           // the name of the file flushed
  qint64 size = -1;       // its length then
  QByteArray targetHeld;  // what the target held then
};

struct Watch {
  bool armed = false;
  QString folder;  // with links resolved, as the descriptors name it
  QString target;
  int error = 0;  // given instead of the real call, 0 for none
  std::vector<Flush> flushes;
};
Watch watch;

// Watches the flushes in the target's folder while it lives.
class Armed {
 public:
  Armed(const QString& target, int error) {
    watch = Watch{true, QFileInfo(target).absoluteDir().canonicalPath(), target, error, {}};
  }
  ~Armed() { watch.armed = false; }
  Armed(const Armed&) = delete;
  Armed& operator=(const Armed&) = delete;
};

}  // namespace

extern "C" int __real_fdatasync(int fd);

extern "C" int __wrap_fdatasync(int fd) {
  if (!watch.armed) return __real_fdatasync(fd);
  const QFileInfo file(QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget());
  if (file.absolutePath() != watch.folder) return __real_fdatasync(fd);
  struct stat info {};
  ::fstat(fd, &info);
  QFile target(watch.target);
  watch.flushes.push_back(
      {file.fileName(), info.st_size, target.open(QIODevice::ReadOnly) ? target.readAll() : QByteArray()});
  if (watch.error == 0) return __real_fdatasync(fd);
  errno = watch.error;
  return -1;
}

namespace {

using SafeFile = InTempDir;

// The flush is of the temporary file with all its bytes, while the old file
// still stands: moved after the rename, or before the last write, or left out,
// it no longer keeps the old content through a power cut.
TEST_F(SafeFile, TheNewBytesAreFlushedBeforeTheyReplaceTheOldFile) {
  const QByteArray old = "old content and its tail";
  work.write("games/state", old);
  std::optional<QString> failure;
  {
    const Armed armed("games/state", 0);
    failure =
        safefile::replace("games/state", "new head", safefile::Access::Shared, safefile::Tail{8, 64}).failure;
  }
  ASSERT_FALSE(failure) << failure->toStdString();
  const QByteArray written = "new head" + old.mid(8);
  EXPECT_EQ(work.read("games/state"), written);
  ASSERT_EQ(watch.flushes.size(), 1u);
  const Flush& flush = watch.flushes.front();
  EXPECT_TRUE(flush.file.startsWith(".state.")) << flush.file.toStdString();
  EXPECT_EQ(flush.size, written.size());
  EXPECT_EQ(flush.targetHeld, old);
}

// A flush that fails fails the write: the old file stays byte for byte with its
// permissions, and no temporary file is left.
TEST_F(SafeFile, AFailedFlushFailsTheWriteAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    int error;
    std::optional<QByteArray> old;
    safefile::Access access;
    mode_t oldMode;
  };
  const Case cases[] = {
      {"an input/output error", EIO, QByteArray("\x00\x00\x00\x05\x00\x00\x00\xc8tail", 12),
       safefile::Access::Shared, 0640},
      {"a full disk", ENOSPC, QByteArray("*me@x.org:digest\n"), safefile::Access::Private, 0600},
      {"a full quota, no old file", EDQUOT, std::nullopt, safefile::Access::Shared, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir("games").removeRecursively();
    QDir().mkpath("games");
    if (c.old) {
      work.write("games/file", *c.old);
      ASSERT_EQ(::chmod("games/file", c.oldMode), 0);
    }
    std::optional<QString> failure;
    {
      const Armed armed("games/file", c.error);
      failure = safefile::replace("games/file", "the new bytes", c.access, safefile::Tail{8, 64}).failure;
    }
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains("flush")) << failure->toStdString();
    EXPECT_EQ(watch.flushes.size(), 1u);
    if (c.old) {
      EXPECT_EQ(work.read("games/file"), *c.old);
      EXPECT_EQ(modeOf("games/file"), c.oldMode);
      EXPECT_EQ(entriesOf("games"), QStringList{"file"});
    } else {
      EXPECT_EQ(entriesOf("games"), QStringList{});
    }
  }
}

// A file system that cannot flush at all says so with EINVAL; the file is still
// written, as there is nothing better to be had there.
TEST_F(SafeFile, AFileSystemThatCannotFlushIsStillWritten) {
  work.write("games/file", "old");
  std::optional<QString> failure;
  {
    const Armed armed("games/file", EINVAL);
    failure = safefile::replace("games/file", "new", safefile::Access::Shared).failure;
  }
  EXPECT_FALSE(failure);
  EXPECT_EQ(work.read("games/file"), "new");
  EXPECT_EQ(entriesOf("games"), QStringList{"file"});
}

}  // namespace
