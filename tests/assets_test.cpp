#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>

// The assets the program finds beside itself once staged: images/ and fonts/.
namespace {

QDir stagedFolder(const char* name) {
  const QDir staged(QStringLiteral(PIPWICK_STAGE_DIR));
  if (staged.exists(QString::fromLatin1(name))) return QDir(staged.filePath(QString::fromLatin1(name)));
  return QDir(QStringLiteral(PIPWICK_SOURCE_DIR "/data/").append(QString::fromLatin1(name)));
}

QImage read(const QString& path) {
  QImageReader reader(path);
  QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
  return image;
}

TEST(Assets, EveryButtonHasTwoFacesOfTheBarsSize) {
  const QDir buttons(stagedFolder("images").filePath(QStringLiteral("buttons")));
  for (const char* stem : {"Easy", "Medium", "Hard", "Fiendish", "Challenge", "Takeout", "Help", "Exit"}) {
    SCOPED_TRACE(stem);
    const QImage normal = read(buttons.filePath(QString::fromLatin1(stem) + ".png"));
    const QImage over = read(buttons.filePath(QString::fromLatin1(stem) + "Over.png"));
    for (const QImage& face : {normal, over}) {
      EXPECT_EQ(face.size(), QSize(100, 56));
      EXPECT_TRUE(face.hasAlphaChannel());
    }
    // The face under the pointer must look different, not be a copy.
    EXPECT_NE(normal.convertToFormat(QImage::Format_ARGB32), over.convertToFormat(QImage::Format_ARGB32));
  }
}

TEST(Assets, EveryStagedImageReads) {
  QDirIterator files(stagedFolder("images").path(), QDir::Files, QDirIterator::Subdirectories);
  QStringList seen;
  while (files.hasNext()) {
    const QString path = files.next();
    seen << QFileInfo(path).fileName();
    read(path);
  }
  EXPECT_TRUE(seen.contains(QStringLiteral("laserpointer.ico")));
  EXPECT_TRUE(seen.contains(QStringLiteral("EasyOver.png")));
}

TEST(Assets, PointerIsAnIconWithItsTipAtTheTopLeftPixel) {
  const QString path = stagedFolder("images").filePath(QStringLiteral("cursor/laserpointer.ico"));
  EXPECT_EQ(QImageReader(path).format(), QByteArray("ico"));
  const QImage pointer = read(path);
  ASSERT_EQ(pointer.size(), QSize(32, 32));
  // The cells make the cursor with its hot spot at (0, 0): that pixel must be
  // part of the drawn pointer, and the far corner must be clear.
  EXPECT_GT(pointer.pixelColor(0, 0).alpha(), 128);
  EXPECT_EQ(pointer.pixelColor(31, 31).alpha(), 0);
}

TEST(Assets, SplashAndLogoAreAmongTheProgramsResources) {
  for (const char* name : {":/SplashScreen.png", ":/Logo.png"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(name)));
    const QImage image = read(QString::fromLatin1(name));
    EXPECT_GT(image.width(), image.height());
  }
}

TEST(Assets, StagedFontHasDigitsAndServesTheJapaneseFamily) {
  const QString path = stagedFolder("fonts").filePath(QStringLiteral("Japanese.ttf"));
  ASSERT_TRUE(QFile::exists(path)) << path.toStdString();

  const QRawFont raw(path, 42);
  ASSERT_TRUE(raw.isValid());
  for (char digit = '0'; digit <= '9'; ++digit) {
    SCOPED_TRACE(digit);
    const QString text(QChar::fromLatin1(digit));
    ASSERT_TRUE(raw.supportsCharacter(text.at(0)));
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_FALSE(raw.pathForGlyph(glyphs.first()).isEmpty());
  }

  // The cells ask for the family "Japanese"; the file registers its own name,
  // which the program maps that family onto once the file is loaded.
  const int id = QFontDatabase::addApplicationFont(path);
  ASSERT_GE(id, 0);
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  ASSERT_FALSE(families.isEmpty());
  QFont::insertSubstitution(QStringLiteral("Japanese"), families.first());
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Japanese"), 42)).family(), families.first());
}

}  // namespace
