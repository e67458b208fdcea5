#pragma once

#include <QPixmap>
#include <QString>
#include <optional>

// Loads the game's picture files, which live under "images/" in the working directory.
class CustomImageLoader {
 public:
  CustomImageLoader() = delete;

  // The picture "images/" + folder + name; nothing when it is missing or unreadable.
  static std::optional<QPixmap> loadImage(const QString& folder, const QString& name);
};
