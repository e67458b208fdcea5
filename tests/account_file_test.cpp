#include <QCryptographicHash>
#include <QFile>

#include "TempWorkDir.h"
#include "util/ResourceLoader.h"

namespace {

class AccountFile : public InTempDir {
 protected:
  std::unique_ptr<ResourceLoader> load(const QByteArray& content) {
    work.write("games/ident", content);
    return std::make_unique<ResourceLoader>();
  }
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
  EXPECT_EQ(loader->getPasswords().size(), 2);

  loader->updatePasswdFile("new@x.org", "secret");
  EXPECT_EQ(work.read("games/ident"), "*new@x.org:" + digest + "\n");
  const auto reread = std::make_unique<ResourceLoader>();
  EXPECT_EQ(reread->getUser(), "new@x.org");
  EXPECT_EQ(reread->getPassword(), QString::fromLatin1(digest));
}

TEST_F(AccountFile, DigestIsOfTheLatin1BytesWithQuestionMarks) {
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
  EXPECT_EQ(QFile::permissions("games/ident") & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(AccountFile, LineBreaksInTheUserCannotAddLines) {
  ResourceLoader loader;
  loader.updatePasswdFile("a\n*evil:x", "p");
  const QByteArray content = work.read("games/ident");
  EXPECT_EQ(content.count('\n'), 1);
  EXPECT_TRUE(content.startsWith("*a*evil:x:"));
}

TEST_F(AccountFile, UnwritableFileIsIgnored) {
  QDir().mkpath("games/ident");
  ResourceLoader loader;
  loader.updatePasswdFile("a", "b");
  EXPECT_EQ(loader.getUser(), "");
}

}  // namespace
