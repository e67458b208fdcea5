/*
 * Looks at the active modal widget on a repeating timer and ends one that has been open and
 * unhandled for the grace time. Two properties on the widget carry the state: when its time
 * started, and how many drivers hold it. Planned raises and lowers that count, and check()
 * restarts the time while it is above zero.
 */
#include "ModalWatchdog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QVariant>

#include "DialogDriver.h"

namespace {
// Dynamic properties on the dialog, so the marks go when the dialog does.
constexpr const char* PLANNED = "pipwickTestPlanned";
constexpr const char* SEEN_AT = "pipwickTestSeenAt";
constexpr int CHECK_MS = 100;
}  // namespace

ModalWatchdog::ModalWatchdog(std::chrono::milliseconds grace, QObject* parent)
    : QObject(parent), grace_(grace) {
  clock.start();
  timer.setInterval(CHECK_MS);
  connect(&timer, &QTimer::timeout, this, &ModalWatchdog::check);
  timer.start();
}

// A count, not a flag, so that nested holders of one dialog do not release it early.
ModalWatchdog::Planned::Planned(QWidget& dialog) : dialog(&dialog) {
  dialog.setProperty(PLANNED, dialog.property(PLANNED).toInt() + 1);
}

ModalWatchdog::Planned::~Planned() {
  // The driver may have deleted the dialog meanwhile.
  if (dialog) dialog->setProperty(PLANNED, dialog->property(PLANNED).toInt() - 1);
}

bool ModalWatchdog::isPlanned(const QWidget& dialog) {
  return dialog.property(PLANNED).toInt() > 0;
}

void ModalWatchdog::check() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  const qint64 now = clock.elapsed();
  // A planned dialog's time starts again once its driver lets go of it.
  if (isPlanned(*modal) || !modal->property(SEEN_AT).isValid()) {
    modal->setProperty(SEEN_AT, now);
    return;
  }
  const qint64 open = now - modal->property(SEEN_AT).toLongLong();
  if (open < grace_.count()) return;

  ADD_FAILURE() << "a dialog nothing in the test handles stayed open for " << open
                << " ms and was closed: title \"" << modal->windowTitle().toStdString() << "\", labels ["
                << DialogDriver::labelTexts(*modal).join(" | ").toStdString() << "], buttons ["
                << DialogDriver::buttonTexts(*modal).join(" | ").toStdString() << "]";
  // If the widget stays or is shown again, it gets a new grace time.
  modal->setProperty(SEEN_AT, QVariant());
  if (auto* dialog = qobject_cast<QDialog*>(modal))
    dialog->done(QDialog::Rejected);
  else
    modal->close();
}
