#include "gui/PrintSelectionDialog.h"

#include <QAction>
#include <QActionGroup>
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
  bool ok = false;
  const int level = selection.toInt(&ok);
  difficulty = ok ? level : 0;
}

int PrintSelectionDialog::open() {
  DialogFrame frame(parent, QSize(width, height), 1, DialogFrame::TIGHT_SPACING);
  frame.addHeading(QStringLiteral("    Select Difficulty Level to Print    "));

  auto* levels = new QToolBar(&frame);
  levels->setOrientation(Qt::Horizontal);
  levels->setToolButtonStyle(Qt::ToolButtonTextOnly);
  DialogFrame::keepDefaultFont(levels);
  auto* radio = new QActionGroup(levels);
  radio->setExclusive(true);
  for (int level = 0; level < static_cast<int>(Constants::GAME_DIFFICULTY.size()); ++level) {
    if (!ResourceLoader::gamePackExists(level)) continue;
    const QString name = Constants::GAME_DIFFICULTY[level];
    QAction* item = levels->addAction(name.toUpper());
    item->setToolTip(QStringLiteral("Degree of Difficulty: ") + name);
    item->setData(QString::number(level));
    item->setCheckable(true);
    radio->addAction(item);
    if (radio->actions().size() == 1) {
      item->setChecked(true);
      difficulty = level;
    }
  }
  QObject::connect(radio, &QActionGroup::triggered, &frame,
                   [this](QAction* item) { select(item->data().toString()); });
  frame.addRow(levels);

  QList<QPushButton*> buttons;
  QGroupBox* group = frame.makeButtonRow({QStringLiteral("Ok"), QStringLiteral("Cancel")}, &buttons);
  for (QPushButton* button : buttons) DialogFrame::keepDefaultFont(button);
  QPalette okColours = buttons[0]->palette();
  okColours.setColor(QPalette::Button, Constants::cell_foreground);
  buttons[0]->setPalette(okColours);
  group->adjustSize();
  frame.addRow(group);
  QObject::connect(buttons[0], &QPushButton::clicked, &frame, &DialogFrame::end);
  QObject::connect(buttons[1], &QPushButton::clicked, &frame, [this, &frame] {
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
