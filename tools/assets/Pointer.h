#pragma once

#include <QImage>

namespace art {

// The 32 x 32 pointer of the board's cells. Its tip is the top-left pixel, as
// the cells make their cursor with the hot spot at (0, 0).
QImage drawPointer();

}  // namespace art
