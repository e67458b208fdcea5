/*
 * Asks a yes/no question and blocks until it is answered: each button stores its answer in `value`
 * before ending the frame, and open() returns that field once run() is over.
 */
#include "gui/PromptDialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "gui/DialogFrame.h"

PromptDialog::PromptDialog(QWidget* parent, int style) : parent(parent), style(style) {}

bool PromptDialog::open(const std::optional<QString>& title, const QString& message) {
  // Only an absent title is replaced; an empty one is shown as it is.
  const QString shownTitle = title.value_or(DEFAULT_TITLE);
  DialogFrame frame(parent, DialogFrame::SMALL, 1, DialogFrame::TIGHT_SPACING);
  frame.setWindowTitle(shownTitle);
  frame.addHeading(QStringLiteral("    ") + shownTitle + QStringLiteral("    "));
  frame.addRow(frame.makeMessage(message));
  QList<QPushButton*> buttons;
  // The buttons are listed in the order of their labels, so index 0 below is "Yes" and index 1 is
  // "No".
  frame.addRow(frame.makeButtonRow({QStringLiteral("Yes"), QStringLiteral("No")}, &buttons));
  QObject::connect(buttons[0], &QPushButton::clicked, &frame, [this, &frame] {
    value = true;
    frame.end();
  });
  QObject::connect(buttons[1], &QPushButton::clicked, &frame, [this, &frame] {
    value = false;
    frame.end();
  });
  frame.run();
  return value;
}
