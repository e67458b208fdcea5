#include "gui/util/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

// No turn of the event loop is needed for the cursor to show: Qt hands an
// override cursor to every window at once, and on X the change reaches the
// server before setOverrideCursor returns. A turn here would also run the
// player's queued clicks in the middle of the handler that wants the request.
BusyCursor::BusyCursor() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  QGuiApplication::restoreOverrideCursor();
}
