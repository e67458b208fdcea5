/*
 * Runs ResourceLoader against a games/ident file in a temporary directory and checks what it
 * reads, what it writes and who may read the result. A loader takes the file in while it is
 * constructed, so the bytes must be in place first; load() keeps that order. updatePasswdFile()
 * changes the file and not the loader's fields, so reading a written account back takes a second
 * loader. The failure tests also look at the folder's entries, since an interrupted write can
 * leave a temporary file beside the account.
 */
#include <sys/stat.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileSizeLimit.h"
#include "TempWorkDir.h"
#include "util/ResourceLoader.h"

namespace {

class AccountFile : public InTempDir {
 protected:
  std::unique_ptr<ResourceLoader> load(const QByteArray& content) {
    work.write("games/ident", content);
    return std::make_unique<ResourceLoader>();
  }
  // The form in which "secret" is stored: the 16 bytes of its MD5 as 32 lowercase hex digits,
  // without separator or line end.
  const QByteArray digest = QCryptographicHash::hash("secret", QCryptographicHash::Md5).toHex();
};

TEST_F(AccountFile, NoFileMeansNoAccount) {
  ResourceLoader loader;
  EXPECT_EQ(loader.getUser(), "");
  EXPECT_EQ(loader.getPassword(), "");
  EXPECT_TRUE(loader.getPasswords().isEmpty());
}

TEST_F(AccountFile, LinesAreSplitAtTheFirstSeparator) {
  struct Case {
    const char* what;
    QByteArray content;
    QString user, password;
    QHash<QString, QString> passwords;
  };
  // User and password come from the marked line, the table from all lines. In "last marked line
  // wins", "*b:2" sets the password 2, and the unmarked "b:3" then changes only the table's entry
  // for b. That content also ends its lines in CR LF, CR and LF, each of which must count as a
  // break.
  const Case cases[] = {
      {"one marked line", "*me@x.org:abc\n", "me@x.org", "abc", {{"me@x.org", "abc"}}},
      {"value keeps further separators and blanks",
       "* me : a:b:c \n",
       " me ",
       " a:b:c ",
       {{" me ", " a:b:c "}}},
      {"lines without separator and empty lines are ignored", "nothing here\n\n*u:p", "u", "p", {{"u", "p"}}},
      {"unmarked line only enters the table", "other:v\n", "", "", {{"other", "v"}}},
      {"marker alone is an empty user", "*:p\n", "", "p", {{"", "p"}}},
      {"last marked line wins", "*a:1\r\n*b:2\rb:3\n", "b", "2", {{"a", "1"}, {"b", "3"}}},
      {"empty value", "*a:\n", "a", "", {{"a", ""}}},
  };
  for (const Case& c : cases) {
    const auto loader = load(c.content);
    EXPECT_EQ(loader->getUser(), c.user) << c.what;
    EXPECT_EQ(loader->getPassword(), c.password) << c.what;
    EXPECT_EQ(loader->getPasswords(), c.passwords) << c.what;
  }
}

TEST_F(AccountFile, WriterKeepsOneAccountWithThePasswordDigest) {
  const auto loader = load("*old@x.org:zzz\nkept:1\n");
  loader->updatePasswdFile("new@x.org", "secret");
  const QByteArray digest = QCryptographicHash::hash("secret", QCryptographicHash::Md5).toHex();
  EXPECT_EQ(work.read("games/ident"), "*new@x.org:" + digest + "\n");
  EXPECT_EQ(loader->getUser(), "old@x.org");  // the fields are not touched
  EXPECT_EQ(loader->getPassword(), "zzz");
  // Both old entries are still in memory although the file now has one line.
  EXPECT_EQ(loader->getPasswords().size(), 2);

  loader->updatePasswdFile("new@x.org", "secret");
  EXPECT_EQ(work.read("games/ident"), "*new@x.org:" + digest + "\n");
  // A new loader gives the digest as the password; the plain text is not in the file.
  const auto reread = std::make_unique<ResourceLoader>();
  EXPECT_EQ(reread->getUser(), "new@x.org");
  EXPECT_EQ(reread->getPassword(), QString::fromLatin1(digest));
}

TEST_F(AccountFile, DigestIsOfTheLatin1BytesWithQuestionMarks) {
  // The two UTF-8 bytes of the accented letter are one character, which is the single byte e9 in
  // Latin-1.
  EXPECT_EQ(ResourceLoader::passwordDigest(QString::fromUtf8("caf\xc3\xa9")),
            QString::fromLatin1(QCryptographicHash::hash("caf\xe9", QCryptographicHash::Md5).toHex()));
  EXPECT_EQ(ResourceLoader::passwordDigest(QString::fromUtf8("\xe2\x82\xac")),
            ResourceLoader::passwordDigest("?"));
}

TEST_F(AccountFile, FileIsReadableByItsOwnerOnly) {
  work.write("games/ident", "*a:b\n");
  QFile::setPermissions("games/ident", QFile::permissions("games/ident") | QFileDevice::ReadOther);
  ResourceLoader loader;
  loader.updatePasswdFile("a", "b");
  // Qt reports the current user's rights beside the owner's. They are masked out, so what is left
  // must be the owner's two bits, with none for group or others.
  EXPECT_EQ(QFile::permissions("games/ident") & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file that cannot grow, as on a full disk, or a write stopped halfway (by
// the limit's own signal, as if the game were killed): the remembered account
// stays whole, and whatever the writer made is the owner's only.
TEST_F(AccountFile, AFailedWriteKeepsTheRememberedAccount) {
  const QByteArray old = "*old@x.org:" + QByteArray(32, 'a') + "\n";
  struct Case {
    const char* what;
    rlim_t limit;
    bool killed;
  };
  // The new line has 44 bytes: 11 up to the separator, 32 digits and the line end. A limit of 20
  // therefore stops the write nine digits into the digest.
  for (const Case& c :
       {Case{"nothing fits", 0, false}, Case{"cut halfway", 20, false}, Case{"stopped halfway", 20, true}}) {
    SCOPED_TRACE(c.what);
    // Starting without the folder keeps an earlier case's files out of the entry counts below.
    QDir("games").removeRecursively();
    const auto loader = load(old);
    QFile::setPermissions("games/ident", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ChildRun run = underFileSizeLimit(
        c.limit,
        [&] {
          ::umask(0);  // nothing but the writer itself keeps others out
          loader->updatePasswdFile("new@x.org", "secret");
        },
        c.killed);
    EXPECT_EQ(run.killed, c.killed);
    EXPECT_EQ(work.read("games/ident"), old);
    EXPECT_EQ(modeOf("games/ident"), 0600u);
    for (const QString& name : entriesOf("games"))
      EXPECT_EQ(modeOf("games/" + name), 0600u) << name.toStdString();
    // A writer that survives must report the failure with the file's name; a killed one cannot.
    if (!c.killed) {
      EXPECT_NE(run.traces.find("ident"), std::string::npos) << run.traces;
    } else {
      // Its temporary file, the new account's digest in it, stays until the next start.
      EXPECT_EQ(entriesOf("games").size(), 2u) << entriesOf("games").join(' ').toStdString();
      // Constructing a loader is what clears the leftover: two entries before, one after.
      const ResourceLoader restarted;
      EXPECT_EQ(restarted.getUser(), "old@x.org");
    }
    // Without a kill no loader was made in between, so here the failed writer itself must have
    // removed its temporary file.
    EXPECT_EQ(entriesOf("games"), QStringList{"ident"});
    EXPECT_EQ(work.read("games/ident"), old);
  }
}

TEST_F(AccountFile, ANewFileIsTheOwnersOnlyWhateverTheUmask) {
  ResourceLoader loader;
  underFileSizeLimit(RLIM_INFINITY, [&] {
    ::umask(0);
    loader.updatePasswdFile("a@x.org", "secret");
  });
  EXPECT_EQ(work.read("games/ident"), "*a@x.org:" + digest + "\n");
  EXPECT_EQ(modeOf("games/ident"), 0600u);
}

// A link in games/ is replaced by the account file itself: its target is
// neither written nor made.
TEST_F(AccountFile, ALinkOutOfTheFolderIsReplacedNeverWrittenThrough) {
  work.write("outside/account", "*elsewhere:1\n");
  // Mode 0604 differs from the writer's 0600, so a change of permissions through the link would
  // show.
  QFile::setPermissions("outside/account",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  struct Case {
    const char* what;
    QString target;
  };
  for (const Case& c :
       {Case{"to a file", "../outside/account"}, Case{"dangling", work.file("outside/none")}}) {
    SCOPED_TRACE(c.what);
    // QFile::link() does not overwrite, so the file left by the previous case has to go first.
    QFile::remove("games/ident");
    ASSERT_TRUE(QFile::link(c.target, "games/ident"));
    ResourceLoader loader;
    loader.updatePasswdFile("new@x.org", "secret");
    EXPECT_FALSE(QFileInfo("games/ident").isSymLink());
    EXPECT_EQ(work.read("games/ident"), "*new@x.org:" + digest + "\n");
    EXPECT_EQ(modeOf("games/ident"), 0600u);
    EXPECT_EQ(work.read("outside/account"), "*elsewhere:1\n");
    EXPECT_EQ(modeOf("outside/account"), 0604u);
    EXPECT_EQ(entriesOf("outside"), QStringList{"account"});
  }
}

// Only the first 4 KiB are read; a line cut by the limit is dropped whole.
TEST_F(AccountFile, OnlyTheFirstFourKibibytesAreRead) {
  const qsizetype limit = ResourceLoader::PASSWD_FILE_LIMIT;
  ASSERT_EQ(limit, 4 * 1024);
  // The sizes add up to the limit: 15 bytes, then 307 padding lines of 13, make 4006; 77 line ends
  // and the 13 bytes of the last line make 4096.
  QByteArray head = "*first@x.org:1\n";
  while (head.size() < limit - 100) head += "padding:line\n";
  const QByteArray last = "*last@x.org:2";
  const QByteArray exact = head + QByteArray(limit - head.size() - last.size(), '\n') + last;
  ASSERT_EQ(exact.size(), limit);
  struct Case {
    const char* what;
    QByteArray content;
    QString user;
    bool traced;
  };
  // The byte after the limit decides about the last line: a 9 means it goes on and is dropped, a
  // line feed or carriage return means it was complete. Anything over the limit is traced.
  const Case cases[] = {
      {"exactly the limit", exact, "last@x.org", false},
      {"one byte over cuts the last line", exact + "9", "first@x.org", true},
      {"a line ending just past the limit is whole", exact + "\n*late@x.org:3\n", "last@x.org", true},
      {"so is one ending in a carriage return", exact + "\r*late@x.org:3\n", "last@x.org", true},
      {"far over", exact + "9\n*late@x.org:3\n" + QByteArray(4 << 20, 'z'), "first@x.org", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Capturing has to start before load(), as the trace is written during construction.
    testing::internal::CaptureStderr();
    const auto loader = load(c.content);
    const std::string traces = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loader->getUser(), c.user);
    EXPECT_FALSE(loader->getPasswords().contains("late@x.org"));
    EXPECT_EQ(loader->getPasswords().contains("last@x.org"), c.user == "last@x.org");
    EXPECT_EQ(traces.find("ident") != std::string::npos, c.traced) << traces;
  }
}

TEST_F(AccountFile, LineBreaksInTheUserCannotAddLines) {
  ResourceLoader loader;
  loader.updatePasswdFile("a\n*evil:x", "p");
  const QByteArray content = work.read("games/ident");
  EXPECT_EQ(content.count('\n'), 1);
  EXPECT_TRUE(content.startsWith("*a*evil:x:"));
}

TEST_F(AccountFile, UnwritableFileIsIgnored) {
  // A folder in the file's place can be neither read as an account nor replaced; both attempts
  // must pass without an exception.
  QDir().mkpath("games/ident");
  ResourceLoader loader;
  loader.updatePasswdFile("a", "b");
  EXPECT_EQ(loader.getUser(), "");
}

}  // namespace
