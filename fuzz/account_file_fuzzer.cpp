// The account file is plain text that anyone may edit. Whatever it holds, the
// loader must come up with an account that is made of whole fields of the
// file, and what the game writes back must read back as the account it wrote.
//
// Input: the bytes of games/ident.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "util/CoreConstants.h"
#include "util/ResourceLoader.h"

namespace {

const QString kFile = CoreConstants::gameStore + CoreConstants::passwdFile;

bool oneLine(const QString& text) {
  return !text.contains(QChar('\n')) && !text.contains(QChar('\r'));
}

bool isLowerHexDigest(const QString& text) {
  if (text.size() != 32) return false;
  for (QChar c : text)
    if (!((c >= QChar('0') && c <= QChar('9')) || (c >= QChar('a') && c <= QChar('f')))) return false;
  return true;
}

// What the file should hold for a password written back: the value the file
// gave is kept when it is a digest already (the dialog pre-fills it), anything
// else is hashed.
QString storedValue(const QString& password, const QString& fromFile) {
  return password == fromFile && isLowerHexDigest(password) ? password
                                                            : ResourceLoader::passwordDigest(password);
}

// The file as written: exactly one line, ending in "\n", the owner's only,
// with no temporary file left beside it.
void checkWrittenFile() {
  const QByteArray written = fuzz::read(kFile);
  FUZZ_CHECK(written.endsWith('\n') && written.count('\n') == 1 && !written.contains('\r'),
             QString::fromLatin1(written.toHex()));
  FUZZ_CHECK(written.startsWith(CoreConstants::defaultUserMarker.toLatin1()));
  FUZZ_CHECK(fuzz::mode(kFile) == 0600, QString::number(fuzz::mode(kFile), 8));
  FUZZ_CHECK(fuzz::entries(CoreConstants::gameStore) == QStringList{CoreConstants::passwdFile},
             fuzz::entries(CoreConstants::gameStore).join(' '));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterTempDir(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // games/ holds nothing but the account file.
  fuzz::write(kFile, file);

  QString user, password;
  {
    ResourceLoader loader;
    user = loader.getUser();
    password = loader.getPassword();
    const QHash<QString, QString> passwords = loader.getPasswords();

    QString text = QString::fromLocal8Bit(file);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));

    FUZZ_CHECK(oneLine(user) && oneLine(password), user);
    FUZZ_CHECK(!user.contains(CoreConstants::passwdSeparator), user);
    if (!user.isEmpty() || !password.isEmpty()) {
      FUZZ_CHECK(passwords.contains(user), user);
      FUZZ_CHECK(
          text.contains(CoreConstants::defaultUserMarker + user + CoreConstants::passwdSeparator + password),
          user);
    }
    FUZZ_CHECK(passwords.size() <= text.count(CoreConstants::passwdSeparator));
    for (auto it = passwords.cbegin(); it != passwords.cend(); ++it) {
      FUZZ_CHECK(oneLine(it.key()) && oneLine(it.value()), it.key());
      FUZZ_CHECK(!it.key().contains(CoreConstants::passwdSeparator), it.key());
      FUZZ_CHECK(text.contains(it.key() + CoreConstants::passwdSeparator + it.value()), it.key());
    }

    // What the challenge dialog does after a download with the pre-filled
    // fields: store the account again, through the loader that read it.
    loader.updatePasswdFile(user, password);
    FUZZ_CHECK(loader.getUser() == user && loader.getPassword() == password, "writing changed the fields");
    FUZZ_CHECK(loader.getPasswords() == passwords, "writing changed the accounts read");
  }
  checkWrittenFile();

  // A name typed in the dialog may hold anything, line ends and separators
  // included; it must still give one line that reads back as that line.
  const QString typed = QString::fromUtf8(file);
  QString before;
  {
    ResourceLoader reread;
    FUZZ_CHECK(reread.getUser() == user, reread.getUser());
    FUZZ_CHECK(reread.getPassword() == storedValue(password, password), reread.getPassword());
    FUZZ_CHECK(reread.getPasswords().size() == 1 &&
               reread.getPasswords().value(user) == reread.getPassword());

    // The loader that read the file just written stores the typed account.
    before = reread.getPassword();
    fuzz::retireWhenReplaced(kFile);
    reread.updatePasswdFile(typed, typed);
  }
  checkWrittenFile();
  {
    const ResourceLoader reread;
    QString name = typed;
    name.remove(QChar('\r')).remove(QChar('\n'));
    const QString line = reread.getUser() + CoreConstants::passwdSeparator + reread.getPassword();
    FUZZ_CHECK(line == name + CoreConstants::passwdSeparator + storedValue(typed, before), line);
  }
  return 0;
}
