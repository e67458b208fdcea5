// Draws the game's images: the button faces, the cells' pointer, the splash
// screen and the printed logo. Its output is committed under data/, so run it
// only after changing a drawing here, then look at the pictures and commit them
// with the change:
//
//   cmake --build build --target regenerate-assets
//
// or by hand, headless:
//
//   QT_QPA_PLATFORM=offscreen build/tools/assets/pipwick-assets data
//
// The argument is the data folder; it gets images/buttons/*.png,
// images/cursor/laserpointer.ico, resources/SplashScreen.png and
// resources/Logo.png. Every file is read back and checked after writing.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <cstdio>

#include "Brand.h"
#include "Buttons.h"
#include "Pointer.h"

namespace {

bool save(const QImage& image, const QString& path, const char* format) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImageWriter writer(path, format);
  if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
  }
  QImageReader reader(path);
  const QImage back = reader.read();
  if (back.isNull() || back.size() != image.size()) {
    std::fprintf(stderr, "%s does not read back: %s\n", qPrintable(path), qPrintable(reader.errorString()));
    return false;
  }
  std::printf("%s  %dx%d\n", qPrintable(QDir::cleanPath(path)), back.width(), back.height());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir data(QString::fromLocal8Bit(argv[1]));

  bool ok = true;
  for (const art::ButtonFaces& faces : art::drawButtons()) {
    ok &= save(faces.normal, data.filePath("images/buttons/" + faces.stem + ".png"), "png");
    ok &= save(faces.over, data.filePath("images/buttons/" + faces.stem + "Over.png"), "png");
  }
  ok &= save(art::drawPointer(), data.filePath("images/cursor/laserpointer.ico"), "ico");
  ok &= save(art::drawSplash(), data.filePath("resources/SplashScreen.png"), "png");
  ok &= save(art::drawLogo(), data.filePath("resources/Logo.png"), "png");
  return ok ? 0 : 1;
}
