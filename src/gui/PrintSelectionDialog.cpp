/*
 * Lets the player pick a level and passes it to the take-out preview. `difficulty` carries the
 * answer: a radio click sets it through select(), Cancel replaces it with -1, and OK leaves it as
 * it is for open() to return.
 */
#include "gui/PrintSelectionDialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QToolBar>

#include "gui/DialogFrame.h"
#include "gui/Game.h"
#include "gui/GamePrintDialog.h"
#include "gui/util/Constants.h"
#include "util/ResourceLoader.h"

PrintSelectionDialog::PrintSelectionDialog(QWidget* parent, int style) : parent(parent), style(style) {}

void PrintSelectionDialog::select(const QString& data) {
  selection = data;
  difficulty = DialogFrame::itemNumber(selection);
}

int PrintSelectionDialog::open() {
  DialogFrame frame(parent, QSize(width, height), 1, DialogFrame::TIGHT_SPACING);
  frame.addHeading(QStringLiteral("    Select Difficulty Level to Print    "));

  QList<DialogFrame::RadioItem> items;
  // Levels without a pack are skipped, so an item's position need not match its level; the level
  // travels as the item's data. With packs 1 and 3 only, the items carry "1" and "3".
  for (int level = 0; level < static_cast<int>(Constants::GAME_DIFFICULTY.size()); ++level) {
    if (!ResourceLoader::gamePackExists(level)) continue;
    const QString name = Constants::GAME_DIFFICULTY[level];
    items.append({name.toUpper(), QStringLiteral("Degree of Difficulty: ") + name, QString::number(level)});
  }
  // The lowest installed level starts selected.
  if (!items.isEmpty()) difficulty = DialogFrame::itemNumber(items.first().data);
  frame.addRow(frame.makeRadioBar(items, [this](const QString& data) { select(data); }));

  const DialogFrame::OkCancel buttons = frame.makeOkCancelRow();
  frame.addRow(buttons.row);
  QObject::connect(buttons.ok, &QPushButton::clicked, &frame, &DialogFrame::end);
  QObject::connect(buttons.cancel, &QPushButton::clicked, &frame, [this, &frame] {
    // Set before the frame ends, because open() returns this field as soon as run() is over.
    difficulty = -1;
    frame.end();
  });

  frame.run();
  return difficulty;
}

void PrintSelectionDialog::printCommand() {
  const int level = PrintSelectionDialog(Game::shell, 0).open();
  // Cancel prints nothing; the game on the board is left alone either way.
  if (level != -1) GamePrintDialog::open(level);
}
