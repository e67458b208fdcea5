#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace art {

// The images of one button of the bar: its file stem ("Easy" gives Easy.png and
// EasyOver.png), the normal face and the face shown under the pointer.
struct ButtonFaces {
  QString stem;
  QImage normal;
  QImage over;
};

inline constexpr int buttonWidth = 100;
inline constexpr int buttonHeight = 56;

// The eight buttons, in their order on the bar.
std::vector<ButtonFaces> drawButtons();

}  // namespace art
