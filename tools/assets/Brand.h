#pragma once

#include <QImage>

namespace art {

// The splash screen, 480 x 300. The program lays a one-line notice across its
// bottom, 5 pixels in from the edges, so the lowest strip is kept plain.
QImage drawSplash();

// The logo at the top left of every printed page: 400 x 100 on white, printed
// at 200 dots per inch (2 x 0.5 inches).
QImage drawLogo();

}  // namespace art
