/*
 * Decodes a picture file and traces the reader's error text on failure.
 */
#include "gui/util/CustomImageLoader.h"

#include <QImageReader>

#include "util/Trace.h"

std::optional<QPixmap> CustomImageLoader::loadImage(const QString& folder, const QString& name) {
  // Nothing is put between the two, so a non-empty folder must end in a slash.
  const QString path = QStringLiteral("images/") + folder + name;
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) {
    trace::failure("image " + path.toStdString(), reader.errorString());
    return std::nullopt;
  }
  return QPixmap::fromImage(image);
}
