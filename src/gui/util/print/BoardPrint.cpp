/*
 * Turns a Sudoku board into nested grid prints and hands them to a printer or a preview control.
 * Nine box grids are filled cell by cell, then placed in an outer three-column grid. Both print
 * and preview wrap the result of getGamePrint in a PrintJob, so they share one layout.
 */
#include "gui/util/print/BoardPrint.h"

#include <QGridLayout>
#include <QPrintPreviewWidget>

#include "gui/util/StyleConstants.h"
#include "gui/util/print/GridPrint.h"
#include "gui/util/print/PagePrint.h"
#include "gui/util/print/PrintPreview.h"
#include "logic/Board.h"

using print::GridPrint;
using print::HAlign;

std::shared_ptr<GridPrint> BoardPrint::getGamePrint(int number, const Board& board, bool pencil) {
  // One pencil grid is shared by all blank cells. Its 90-point columns narrow to the room that a
  // cell offers.
  auto pencilMarks = std::make_shared<GridPrint>(grid9x9BoardPrintSize);
  const QFont pencilFont = StyleConstants::getFont(8);
  for (int digit = 1; digit <= 9; ++digit)
    pencilMarks->add(
        std::make_shared<print::TextPrint>(QString::number(digit), pencilFont, QColor(200, 200, 200)));

  auto boardLook = std::make_shared<print::GridLook>();
  boardLook->cellBorder = print::LineBorder{2, Qt::black, 0};
  auto grid = std::make_shared<GridPrint>(grid9x9PrintSize, boardLook);

  auto boxLook = std::make_shared<print::GridLook>();
  // A box asks for 3 * 30 points plus four 1-point lines, 94 in all, but its column in the outer
  // grid is 90 wide. Its columns and row height therefore shrink by 86 / 90.
  boxLook->cellBorder = print::LineBorder{1, QColor(100, 100, 100), 6};
  std::shared_ptr<GridPrint> boxes[3][3];
  for (auto& row : boxes)
    for (auto& box : row) {
      box = std::make_shared<GridPrint>(grid3x3PrintSize, boxLook);
      // Square cells: a row is as tall as a column is wide.
      box->setRowHeight(cell_side);
    }

  const QFont digitFont = StyleConstants::getFont(24);
  // The order matters, because add() places prints by arrival. Cell (4, 7) goes to boxes[1][2] as
  // its fifth print, which is the middle of that box.
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      const QString text = board.strAt(r, c);
      if (text == Board::BLANK_CELL && pencil)
        boxes[r / 3][c / 3]->add(pencilMarks);
      else
        // A blank keeps its one-blank text, so an empty cell is as tall as a digit.
        boxes[r / 3][c / 3]->add(std::make_shared<print::TextPrint>(text, digitFont));
    }

  grid->add(HAlign::Center,
            std::make_shared<print::TextPrint>(QStringLiteral("Game: ") + QString::number(number)),
            GridPrint::REMAINDER);
  grid->add(std::make_shared<print::LinePrint>(), GridPrint::REMAINDER);
  for (auto& row : boxes)
    for (auto& box : row) grid->add(box);
  grid->add(std::make_shared<print::LinePrint>(), GridPrint::REMAINDER);
  return grid;
}

void BoardPrint::print(int number, const Board& board, bool pencil) {
  const print::PrintJob job(QStringLiteral("Sudoku Print"), getGamePrint(number, board, pencil));
  job.printOnDefaultPrinter();
}

QWidget* BoardPrint::preview(QWidget* parent, int, int number, const Board& board, bool pencil) {
  auto job = std::make_shared<print::PrintJob>(QStringLiteral("GridPrintNoBreakExample"),
                                               getGamePrint(number, board, pencil));
  QPrintPreviewWidget* preview = print::createPreview(std::move(job), parent);
  preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  if (parent && parent->layout()) parent->layout()->addWidget(preview);
  return preview;
}
