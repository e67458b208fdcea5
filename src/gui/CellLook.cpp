/*
 * Works out a cell's look by walking up its widget parents: the box above it gives the level,
 * which picks the fonts, and the board above that box gives the shelf of shared text layouts.
 * Nothing is kept here, so a cell stores the fonts, layouts and sizes it gets.
 */
#include "gui/CellLook.h"

#include <QPainter>
#include <QWidget>

#include "gui/Board3x3.h"
#include "gui/Board9x9.h"
#include "gui/util/Constants.h"

int CellLook::levelOf(const QWidget& cell) {
  const auto* box = qobject_cast<const Board3x3*>(cell.parentWidget());
  return box ? box->difficulty : Constants::GAME_EASY;
}

QFont CellLook::smallFont(int level) {
  if (level == Constants::GAME_FIENDISH)
    return Constants::getFont(10, Constants::NORMAL, Constants::fiendish_family);
  return Constants::choice_font();
}

QFont CellLook::largeFont(int level) {
  if (level == Constants::GAME_FIENDISH)
    return Constants::getFont(42, Constants::NORMAL, Constants::fiendish_family);
  return Constants::cell_large_font();
}

std::shared_ptr<const CellTextLayout> CellLook::textLayout(const QWidget& cell, const QString& text,
                                                           const QFont& font) {
  QWidget* box = cell.parentWidget();
  // The board makes its boxes as its own children before it makes their cells, so this lookup
  // already succeeds while a cell is being constructed.
  if (auto* board = qobject_cast<Board9x9*>(box ? box->parentWidget() : nullptr))
    return board->cellTexts().get(text, font);
  return std::make_shared<const CellTextLayout>(text, font);
}

QString CellLook::picturePath(const QString& value) {
  return QStringLiteral("images/tumble-marble/") + value + QStringLiteral(".jpg");
}

void CellLook::beginPaint(QPainter& painter, const QWidget& cell, int& w, int& h) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // A size other than 0 is kept, so resizing a cell after its first paint does not move its texts.
  if (w == 0) w = cell.width();
  if (h == 0) h = cell.height();
}
