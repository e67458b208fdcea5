#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

// Drives the game's modal dialogs from a test. A dialog's open() blocks in its
// own event loop, so the test arranges what to do with the dialog *before* it
// calls the code that opens it:
//
//   DialogDriver::onNextModal([](QDialog& d) { DialogDriver::click(d, "Yes"); });
//   bool answer = PromptDialog(shell).open("Quit Game", "Sure?");
//
// The action runs as soon as the dialog is up. If the dialog is still open when
// the action returns, the test fails and the dialog is ended, so a test never hangs.
// While an action, a ModalWatcher or expectNoModal handles a dialog, the test
// main's ModalWatchdog leaves it alone; any other dialog it ends after a grace time.
namespace DialogDriver {

using Action = std::function<void(QDialog&)>;

// Runs `action` on the next modal dialog that opens.
void onNextModal(Action action);
// Runs the actions on the next modal dialogs that open, one dialog each, in order.
void onNextModals(QList<Action> actions);

// The push button labelled `text` inside `root`, or null.
QPushButton* button(QWidget& root, const QString& text);
// Clicks the button labelled `text` with the left mouse button; fails the test when there is none.
void click(QWidget& root, const QString& text);
// Presses and releases Escape on the dialog.
void pressEscape(QDialog& dialog);

// The texts of the labels inside `root`, depth first, siblings in the order they were made.
QStringList labelTexts(QWidget& root);
// The first label whose text is `text`, or null.
QLabel* label(QWidget& root, const QString& text);
// The texts of the push buttons inside `root`, in the same order.
QStringList buttonTexts(QWidget& root);

// An action that only clicks `text`.
Action clicking(const QString& text);

// Runs `run`, failing the test if it opens a modal dialog (which is then ended
// so the test goes on).
void expectNoModal(const std::function<void()>& run);

}  // namespace DialogDriver

// Closes every modal dialog that opens while it lives with its "Close" button,
// keeping the dialog's texts, so a test sees how many boxes a click showed and
// never blocks in one. `onShown` runs as each box comes up, before it closes.
class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void()> onShown = {});

  std::vector<QStringList> shown;

 private:
  QTimer timer;
};
