/*
 * Handles modal dialogs from timer callbacks, which keep running inside the dialog's own event
 * loop while the test's call is blocked. Planned actions form a queue: waitFor() polls until a
 * visible modal dialog is active, takes the first action, schedules the rest and runs it.
 * expectNoModal() and ModalWatcher instead poll on a repeating timer. All of them hold a
 * ModalWatchdog::Planned while they handle a dialog.
 */
#include "DialogDriver.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ModalWatchdog.h"

namespace DialogDriver {
namespace {

constexpr int GIVE_UP_MS = 10000;
constexpr int POLL_MS = 5;

void waitFor(QList<Action> actions, QDeadlineTimer deadline) {
  if (actions.isEmpty()) return;
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible()) {
    if (deadline.hasExpired()) {
      ADD_FAILURE() << "no modal dialog opened";
      return;
    }
    QTimer::singleShot(POLL_MS, [actions, deadline] { waitFor(actions, deadline); });
    return;
  }
  const Action action = actions.takeFirst();
  // Whatever opens after this one is looked for once this action has run.
  if (!actions.isEmpty()) {
    // Queued before the action runs, because the action may itself open a dialog and block in it
    // until the next action closes that one. Each dialog gets its own full waiting time.
    QTimer::singleShot(0, [actions] { waitFor(actions, QDeadlineTimer(GIVE_UP_MS)); });
  }
  // The action may delete the dialog; the guard then turns null.
  QPointer<QDialog> guard(dialog);
  {
    const ModalWatchdog::Planned planned(*dialog);
    action(*dialog);
  }
  // A dialog covered by another modal one is left alone here.
  if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard) {
    ADD_FAILURE() << "the dialog is still open after the test's action";
    guard->done(QDialog::Rejected);
  }
}

}  // namespace

void onNextModal(Action action) {
  onNextModals({std::move(action)});
}

void onNextModals(QList<Action> actions) {
  // Returns at once; the search begins when an event loop next runs, normally the one of the
  // dialog the test is about to open.
  QTimer::singleShot(0, [actions] { waitFor(actions, QDeadlineTimer(GIVE_UP_MS)); });
}

QPushButton* button(QWidget& root, const QString& text) {
  for (QPushButton* b : root.findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

void click(QWidget& root, const QString& text) {
  QPushButton* b = button(root, text);
  if (!b) {
    ADD_FAILURE() << "no button " << text.toStdString();
    return;
  }
  QTest::mouseClick(b, Qt::LeftButton);
}

void pressEscape(QDialog& dialog) {
  QTest::keyClick(&dialog, Qt::Key_Escape);
}

QStringList labelTexts(QWidget& root) {
  QStringList texts;
  for (QLabel* l : root.findChildren<QLabel*>()) texts << l->text();
  return texts;
}

QLabel* label(QWidget& root, const QString& text) {
  for (QLabel* l : root.findChildren<QLabel*>()) {
    if (l->text() == text) return l;
  }
  return nullptr;
}

QStringList buttonTexts(QWidget& root) {
  QStringList texts;
  for (QPushButton* b : root.findChildren<QPushButton*>()) texts << b->text();
  return texts;
}

Action clicking(const QString& text) {
  return [text](QDialog& dialog) { click(dialog, text); };
}

void expectNoModal(const std::function<void()>& run) {
  bool opened = false;
  const auto closeAny = [&opened] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      const ModalWatchdog::Planned planned(*dialog);
      opened = true;
      dialog->done(QDialog::Rejected);
    }
  };
  // Watches for as long as `run` runs, so a dialog that opens late is caught too.
  QTimer closer;
  closer.setInterval(POLL_MS);
  QObject::connect(&closer, &QTimer::timeout, closeAny);
  closer.start();
  run();
  // Gives a dialog opened without blocking, or by an event still queued, a last chance to appear
  // before the final look.
  QCoreApplication::processEvents();
  closeAny();
  EXPECT_FALSE(opened) << "a dialog opened";
}

}  // namespace DialogDriver

ModalWatcher::ModalWatcher(std::function<void()> onShown) {
  timer.setInterval(1);
  QObject::connect(&timer, &QTimer::timeout, [this, onShown] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    const ModalWatchdog::Planned planned(*dialog);
    // The texts are read and the callback runs before the click, since the dialog may be gone
    // after it.
    shown.push_back(DialogDriver::labelTexts(*dialog));
    if (onShown) onShown();
    DialogDriver::click(*dialog, QStringLiteral("Close"));
  });
  timer.start();
}
