/*
 * Drives the printing of puzzle packs from pack files in a temporary directory to the finished PDF
 * and the dialogs in front of it. A test writes packs and level states, starts a loader and
 * generator on them through the static Game pointers, then paints a job or opens a dialog. PDFs
 * are read back with the poppler command line tools, and the digits found on the paper are
 * compared with the grids that went into the pack. Modal dialogs block their caller, so a handler
 * has to be queued before the call that opens one.
 */
#include <gtest/gtest.h>
#include <QActionGroup>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/Game.h"
#include "gui/GamePrintDialog.h"
#include "gui/PrintSelectionDialog.h"
#include "gui/util/Constants.h"
#include "gui/util/print/BoardPrint.h"
#include "gui/util/print/GridPrint.h"
#include "support/DialogDriver.h"
#include "support/Records.h"
#include "support/RunTool.h"
#include "support/TempWorkDir.h"

namespace {

// A solved grid, told apart from the others by how its digits are relabelled.
QString solution(int k) {
  static const int multipliers[] = {1, 2, 4, 5, 7, 8};
  // The multipliers share no factor with 9, so multiplying modulo 9 only permutes the digits and
  // the grid stays a valid solution. The multiplier changes every nine values of k and k itself
  // shifts the digits, which makes k from 0 to 53 give 54 different grids.
  const int multiplier = multipliers[(k / 9) % 6];
  QString cells;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      // Each row is the one above moved by 3, with one more at each new band of boxes: rows 0 to 3
      // start at 0, 3, 6 and 1. For k = 10 the multiplier is 2, so the first two cells become 1 +
      // 10 % 9 = 2 and 1 + 12 % 9 = 4.
      const int base = (r * 3 + r / 3 + c) % 9;
      cells += QChar('1' + (base * multiplier + k) % 9);
    }
  return cells;
}

// Blanks the cells whose row and column leave the same remainder by 3. That is three in each row
// and 27 in all, so 54 digits stay. The string comes by value, so the caller's grid is left whole.
QString withBlanks(QString cells) {
  for (int i = 0; i < 81; ++i)
    if ((i / 9 + 2 * (i % 9)) % 3 == 0) cells[i] = ' ';
  return cells;
}

// Pages count from 1 here, as pdftotext counts them, while the vector from pdfWords starts at 0.
// The same number as first and last page limits the output to that page, and "-" sends it to
// standard output.
QString pageText(const QString& pdf, int page) {
  return runTool("pdftotext",
                 {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

struct Word {
  QString text;
  double xMin, yMin, xMax, yMax;
  double x() const { return (xMin + xMax) / 2; }
  double y() const { return (yMin + yMax) / 2; }
};

struct PdfPage {
  double width = 0;
  std::vector<Word> words;
};

// Every word of the file with its box, page by page.
std::vector<PdfPage> pdfWords(const QString& pdf) {
  const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
  static const QRegularExpression pageStart(R"re(<page width="([\d.]+)")re");
  static const QRegularExpression wordBox(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfPage> pages;
  // Splitting eats the "<page " marker, so it is put back before the width is matched. The piece
  // ahead of the first page has no width and is skipped, which keeps index 0 for page 1.
  for (const QString& chunk : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch start = pageStart.match(QStringLiteral("<page ") + chunk);
    if (!start.hasMatch()) continue;
    PdfPage page;
    page.width = start.captured(1).toDouble();
    for (auto it = wordBox.globalMatch(chunk); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      page.words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                            m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    pages.push_back(page);
  }
  return pages;
}

// The big digits of the board on one half of the page, top to bottom, left to right.
std::vector<Word> boardDigits(const PdfPage& page, int half) {
  std::vector<Word> digits;
  for (const Word& w : page.words) {
    // Height tells the board's digits from the small print: a "5" in a heading or page number is
    // also a single digit, but its box is not over 18 points high.
    const bool big = w.yMax - w.yMin > 18;
    if (big && w.text.size() == 1 && w.text[0] >= '1' && w.text[0] <= '9' &&
        (w.x() > page.width / 2) == (half == 1))
      digits.push_back(w);
  }
  // Boxes within 1 point of each other in height count as one row and are ordered by x. Rows lie
  // about 30 points apart, so the tolerance cannot merge two of them.
  std::sort(digits.begin(), digits.end(), [](const Word& a, const Word& b) {
    return std::abs(a.yMin - b.yMin) > 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
  });
  return digits;
}

QString joined(const std::vector<Word>& words) {
  QString text;
  for (const Word& w : words) text += w.text;
  return text;
}

// Matches one whole word, so "Game:" is found without its number. The result points into
// page.words and is good only as long as the page is neither changed nor destroyed; null means the
// half has no such word.
const Word* findWord(const PdfPage& page, const QString& text, int half) {
  for (const Word& w : page.words)
    if (w.text == text && (w.x() > page.width / 2) == (half == 1)) return &w;
  return nullptr;
}

// Runs each test in its own work directory and owns what it puts in the static Game pointers.
// These outlive a test, so they are cleared afterwards.
class PrintGames : public InTempDir {
 protected:
  void TearDown() override {
    // The generator was built on the loader, so it goes first; the other order would leave it for
    // a moment with a loader that is gone.
    Game::gameGenerator.reset();
    Game::loader.reset();
  }

  // Installs a pack of `cells` for `level` with its level state, and a loader that reads them.
  void install(int level, const QStringList& puzzles, int next, int count) {
    // The puzzle count in the state is given apart from the list, so a test can make the state
    // promise more than the pack holds.
    work.write(QStringLiteral("games/gameRAF%1").arg(level), records::pack(puzzles));
    work.write(QStringLiteral("games/gameState%1").arg(level), records::state(next, count));
    startLoader();
  }

  void startLoader() {
    // The old generator is dropped before the assignment below destroys the loader it was built
    // on. Running this again after files change gives a loader that starts from the new ones.
    Game::gameGenerator.reset();
    Game::loader = std::make_unique<ResourceLoader>();
    Game::gameGenerator = std::make_unique<GameGenerator>(*Game::loader);
  }

  static QStringList solutions(int from, int count) {
    QStringList list;
    for (int k = from; k < from + count; ++k) list << solution(k);
    return list;
  }

  // The level's job painted to a PDF file, as the preview paints it; empty when there is no job.
  QString render(int level, const QString& name) {
    // Creating the job already takes the puzzles and moves the level's position, before anything
    // is painted. Two calls for one level therefore give two different sheets.
    const std::shared_ptr<print::PrintJob> job = GamePrintDialog::createJob(level);
    if (!job) return {};
    const QString path = work.file(name);
    QPdfWriter writer(path);
    EXPECT_GT(job->paint(writer), 0);
    return path;
  }

  int nextIndexOnDisk(int level) const {
    const QByteArray bytes = work.read(QStringLiteral("games/gameState%1").arg(level));
    // The position is the first four bytes of the state, big-endian. A short or absent file gives
    // -100, which no test expects as a position, so it shows up as a failure.
    return bytes.size() >= 4 ? qFromBigEndian<qint32>(bytes.constData()) : -100;
  }
};

// Twelve records allow one full sheet of ten and leave two, so the second sheet has to cross the
// end of the pack.
TEST_F(PrintGames, SheetHoldsTheNextTenPuzzlesTwoToALandscapePage) {
  install(Constants::GAME_HARD, solutions(0, 12), 0, 12);
  const QString pdf = render(Constants::GAME_HARD, "hard.pdf");
  ASSERT_FALSE(pdf.isEmpty());

  const QString info = runTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+5\\n"))) << info.toStdString();
  const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
  ASSERT_TRUE(size.hasMatch());
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape";

  const std::vector<PdfPage> pages = pdfWords(pdf);
  ASSERT_EQ(pages.size(), 5u);
  for (int k = 1; k <= 5; ++k) {
    const QString text = pageText(pdf, k);
    EXPECT_TRUE(text.contains("Difficulty: Hard")) << k;
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 5").arg(k))) << k;
    EXPECT_TRUE(text.contains("Pipwick Sudoku - take-out games from")) << k;
    const QString left = QStringLiteral("Game: %1").arg(2 * k - 1);
    const QString right = QStringLiteral("Game: %1").arg(2 * k);
    // Requiring space after both numbers keeps "Game: 2" from matching the start of "Game: 20",
    // and the order shows which game is on the left.
    EXPECT_TRUE(text.contains(QRegularExpression(left + "\\s+" + right + "\\s"))) << text.toStdString();

    // Headings count from 1 and records from 0. Page 3 carries games 5 and 6, which are solutions
    // 4 and 5, at index 2 of the pages.
    EXPECT_EQ(joined(boardDigits(pages[k - 1], 0)), solution(2 * k - 2)) << "page " << k << " left";
    EXPECT_EQ(joined(boardDigits(pages[k - 1], 1)), solution(2 * k - 1)) << "page " << k << " right";
  }
  // The page number stands at the right edge of the printable area, at the foot.
  const auto lowest = std::max_element(
      pages[0].words.begin(), pages[0].words.end(),
      [](const Word& a, const Word& b) { return a.xMax + 2 * a.yMax < b.xMax + 2 * b.yMax; });
  // The search weighs y twice as much as x to find the word nearest the bottom right corner. A
  // page with no words would give end(), which must not be dereferenced below.
  ASSERT_NE(lowest, pages[0].words.end());
  const Word* count = &*lowest;
  // This is the last word of "Page 1 of 5", so it is the total and not the number of the page.
  EXPECT_EQ(count->text, "5");
  EXPECT_NEAR(count->xMax, pages[0].width - print::PrintJob::DEFAULT_MARGIN, 1.5);

  // The new position must be in the file as well as in the running loader, or a restart would hand
  // out the same ten again.
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_HARD), 10);
  EXPECT_EQ(Game::loader->getNextPuzzleIndex(Constants::GAME_HARD), 10);

  // The next sheet goes on where this one stopped: records 10 and 11, then,
  // the pack played through, random ones.
  const QString again = render(Constants::GAME_HARD, "again.pdf");
  const std::vector<PdfPage> next = pdfWords(again);
  ASSERT_EQ(next.size(), 5u);
  EXPECT_EQ(joined(boardDigits(next[0], 0)), solution(10));
  EXPECT_EQ(joined(boardDigits(next[0], 1)), solution(11));
  // The position counts all ten boards of the second sheet, two from the pack and eight random
  // ones, and so runs past the 12 records.
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_HARD), 20);
}

// The full board on the left serves as the ruler: its 81 digits give the centre of each column and
// row, against which the sparse board on the right is measured.
TEST_F(PrintGames, BoardIsASquareGridAndBlanksKeepTheirCells) {
  install(Constants::GAME_EASY, {solution(3), withBlanks(solution(4))}, 0, 100);
  const QString pdf = render(Constants::GAME_EASY, "easy.pdf");
  ASSERT_FALSE(pdf.isEmpty());
  const std::vector<PdfPage> pages = pdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);

  const std::vector<Word> full = boardDigits(pages[0], 0);
  // The indexing below needs all 81 digits. In reading order the first nine give the columns, and
  // each ninth one, starting from 0, gives a row.
  ASSERT_EQ(full.size(), 81u);
  std::vector<double> xs, ys;
  for (int i = 0; i < 9; ++i) {
    xs.push_back(full[i].x());
    ys.push_back(full[i * 9].y());
  }
  for (int i = 1; i < 9; ++i) {
    // The same spacing across as down: square cells and square boxes.
    EXPECT_NEAR(xs[i] - xs[0], ys[i] - ys[0], 0.5) << i;
    // Cells within a box are evenly spaced and about 30 points apart.
    if (i % 3 != 0) {
      // The steps from column 2 to 3 and from 5 to 6 cross a line between boxes and are wider, so
      // they are left out here.
      EXPECT_NEAR(xs[i] - xs[i - 1], BoardPrint::cell_side, 1.5) << i;
    }
  }
  // A box and the 2-point line between boxes.
  EXPECT_NEAR(xs[3] - xs[0], BoardPrint::board_side + 2, 0.5);

  // The board with blanks stands level with the full one, cell for cell.
  const Word* leftHeading = findWord(pages[0], "Game:", 0);
  const Word* rightHeading = findWord(pages[0], "Game:", 1);
  ASSERT_TRUE(leftHeading && rightHeading);
  EXPECT_NEAR(leftHeading->yMin, rightHeading->yMin, 0.1);
  // Both headings sit at the same place over their boards, so the distance between them is also
  // the distance between matching cells.
  const double shift = rightHeading->xMin - leftHeading->xMin;
  // Starts out all blank and is filled only where a digit is found. A digit in the wrong cell
  // therefore spoils two places in the final comparison: its own stays blank and another is
  // filled.
  QString seen(81, ' ');
  for (const Word& w : boardDigits(pages[0], 1)) {
    const auto nearest = [](const std::vector<double>& at, double v) {
      return static_cast<int>(
          std::min_element(at.begin(), at.end(),
                           [v](double a, double b) { return std::abs(a - v) < std::abs(b - v); }) -
          at.begin());
    };
    const int c = nearest(xs, w.x() - shift);
    const int r = nearest(ys, w.y());
    // The nearest column exists for any position, even one far off the board, so the distance is
    // checked as well.
    EXPECT_NEAR(xs[c] + shift, w.x(), 1);
    EXPECT_NEAR(ys[r], w.y(), 1);
    seen[r * 9 + c] = w.text[0];
  }
  EXPECT_EQ(seen, withBlanks(solution(4)));
}

// Boards stand side by side on a sheet, so their size must not depend on how many cells are filled
// or on the pencil argument. The full board without pencil is the measure for the four other
// combinations.
TEST(BoardPrint, BlankAndPencilCellsTakeTheRoomOfADigit) {
  const Board full(solution(0));
  const Board blank(GameGenerator::DEFAULT_GAME);
  const Board some(withBlanks(solution(0)));
  // With no limit on width or height the grid reports its natural size, not one squeezed to fit a
  // page.
  const QSizeF unbounded(print::UNBOUNDED, print::UNBOUNDED);
  const QSizeF size = BoardPrint::getGamePrint(1, full, false)->size(unbounded);
  // Three 90-point boxes and four 2-point lines across.
  EXPECT_NEAR(size.width(), 3 * BoardPrint::board_side + 4 * 2, 1e-9);
  for (const auto& [board, pencil] :
       {std::pair{&blank, false}, {&blank, true}, {&some, false}, {&some, true}}) {
    const QSizeF other = BoardPrint::getGamePrint(1, *board, pencil)->size(unbounded);
    EXPECT_NEAR(other.width(), size.width(), 1e-9);
    EXPECT_NEAR(other.height(), size.height(), 1e-9);
  }
}

TEST_F(PrintGames, ShortPackGivesTheBoardsThatCame) {
  // The state promises more puzzles than the file holds.
  install(Constants::GAME_MEDIUM, solutions(20, 3), 0, 100);
  const QString pdf = render(Constants::GAME_MEDIUM, "medium.pdf");
  ASSERT_FALSE(pdf.isEmpty());
  const std::vector<PdfPage> pages = pdfWords(pdf);
  ASSERT_EQ(pages.size(), 2u);
  const QString second = pageText(pdf, 2);
  EXPECT_TRUE(second.contains("Game: 3"));
  EXPECT_FALSE(second.contains("Game: 4"));
  EXPECT_TRUE(second.contains("Page 2 of 2"));
  // The third and last record is solution 20 + 2. It stands alone on the left of page 2, with the
  // right half empty.
  EXPECT_EQ(joined(boardDigits(pages[1], 0)), solution(22));
  EXPECT_TRUE(boardDigits(pages[1], 1).empty());
  // Only the three boards that came are counted, not the ten that a full sheet would take.
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_MEDIUM), 3);
}

TEST_F(PrintGames, PrintingLeavesTheUploadFlagAndCurrentGameAlone) {
  install(Constants::GAME_FIENDISH, solutions(0, 10), 0, 10);
  // Both flag values are tried, each with its own game number, so code that simply set the flag or
  // the number to something fixed would fail one round. The second round starts at position 10,
  // behind the last record.
  for (const ResourceLoader::UploadState before : {ResourceLoader::UploadState{true, 7}, {false, 3}}) {
    Game::loader->restoreUploadState(before);
    ASSERT_TRUE(GamePrintDialog::createJob(Constants::GAME_FIENDISH));
    EXPECT_EQ(Game::loader->uploadScore(), before.uploadScore);
    EXPECT_EQ(Game::loader->getCurrentGame(), before.currentGame);
  }
}

TEST_F(PrintGames, NoPuzzleShowsThePackMessageInsteadOfAPreview) {
  struct Case {
    const char* what;
    bool pack, state, corrupt;
  };
  for (const Case& c :
       {Case{"missing pack", false, true, false}, Case{"empty pack", true, true, false},
        Case{"corrupt record", true, true, true}, Case{"missing level state", true, false, false}}) {
    // All cases share one work directory, so what the previous case wrote has to go before this
    // one sets up its files.
    QFile::remove(work.file("games/gameRAF1"));
    QFile::remove(work.file("games/gameState1"));
    if (c.pack) {
      QByteArray bytes = c.corrupt ? records::packRecord(solution(0)) : QByteArray();
      // Whatever stands there is replaced by a different digit, so the record surely changes while
      // its length stays the same.
      if (c.corrupt) bytes[90] = bytes[90] == '0' ? '1' : '0';  // a checksum digit
      work.write("games/gameRAF1", bytes);
    }
    if (c.state) work.write("games/gameState1", records::state(0, 5));
    startLoader();
    // Read from the loader and not assumed to be 0, since one of the cases has no state file to
    // take it from.
    const int before = Game::loader->getNextPuzzleIndex(Constants::GAME_MEDIUM);

    QStringList labels;
    // The labels are copied out while the dialog is open and compared after open() has returned,
    // when the dialog may no longer exist.
    DialogDriver::onNextModal([&labels](QDialog& dialog) {
      labels = DialogDriver::labelTexts(dialog);
      DialogDriver::click(dialog, "Close");
    });
    GamePrintDialog::open(Constants::GAME_MEDIUM);
    EXPECT_EQ(labels, (QStringList{"    Houston, We Have a Problem!    ",
                                   "Your game pack is corrupted! Please reinstall."}))
        << c.what;
    EXPECT_EQ(Game::loader->getNextPuzzleIndex(Constants::GAME_MEDIUM), before) << c.what;
  }
}

TEST_F(PrintGames, PreviewWindowPagesWithinTheSheetAndCancelCloses) {
  install(Constants::GAME_HARD, solutions(0, 12), 0, 12);
  // A failed ASSERT inside the handler leaves only the handler, and a window that never opened
  // would not run it at all. The flag, set near the end, shows that the checks were gone through.
  bool checked = false;
  DialogDriver::onNextModal([&checked](QDialog& window) {
    EXPECT_EQ(window.windowTitle(), "Pipwick Take-out Games: HARD");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_EQ(window.size(), QSize(720, 540));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.pos(), QPoint((screen.width() - 720) / 2, (screen.height() - 540) / 2));
    EXPECT_EQ(window.palette().color(QPalette::Window), Constants::dialog_background);
    EXPECT_EQ(DialogDriver::buttonTexts(window), (QStringList{"<< Prev", "Next >>", "Print", "Cancel"}));

    auto* preview = window.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(preview->pageCount(), 5);
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_GT(preview->height(), window.height() / 2) << "the preview fills the window below the buttons";

    struct Step {
      const char* button;
      int page;
    };
    // Walks over both ends: "Prev" on page 1 and "Next" on page 5 stay where they are, and the
    // last "Prev" goes to 4, so the extra press at the end was not stored up.
    for (const Step& step : {Step{"<< Prev", 1}, Step{"Next >>", 2}, Step{"Next >>", 3}, Step{"Next >>", 4},
                             Step{"Next >>", 5}, Step{"Next >>", 5}, Step{"<< Prev", 4}}) {
      DialogDriver::click(window, step.button);
      EXPECT_EQ(preview->currentPage(), step.page) << step.button;
    }
    DialogDriver::pressEscape(window);
    EXPECT_TRUE(window.isVisible()) << "Escape does not close the preview";
    checked = true;
    DialogDriver::click(window, "Cancel");
  });
  GamePrintDialog::open(Constants::GAME_HARD);
  EXPECT_TRUE(checked);
  // The puzzles were taken when the preview was built.
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_HARD), 10);
}

TEST_F(PrintGames, PrintWithoutAPrinterJustCloses) {
  // The test main keeps the machine's printers out of reach; were one offered
  // after all, "Print" would go to it, so the test stops short of pressing it.
  ASSERT_TRUE(QPrinterInfo::availablePrinters().isEmpty()) << "the tests see a printer";
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "the tests see a default printer";
  install(Constants::GAME_EASY, solutions(0, 10), 0, 10);
  // With no printer to send to, the press must still close the window; otherwise open() below
  // would not return.
  DialogDriver::onNextModal(DialogDriver::clicking("Print"));
  GamePrintDialog::open(Constants::GAME_EASY);
  // The ten puzzles are used up although nothing reached paper.
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_EASY), 10);
}

// What the selection dialog showed and returned.
struct Selection {
  QStringList items;
  QStringList tips;
  QString checked;
  // The dialog answers -1 for Cancel and a level from 0 up for Ok, so -2 can only mean that no
  // answer was stored.
  int result = -2;
};

class PrintSelection : public PrintGames {
 protected:
  // The level number also picks the grid, so each level's pack holds a different puzzle. The
  // loader is started once, after all files are in place.
  void installPacks(const std::vector<int>& levels) {
    for (int level : levels) {
      work.write(QStringLiteral("games/gameRAF%1").arg(level), records::packRecord(solution(level)));
      work.write(QStringLiteral("games/gameState%1").arg(level), records::state(0, 1));
    }
    startLoader();
  }

  static QToolBar* levels(QDialog& dialog) { return dialog.findChild<QToolBar*>(); }

  static void clickItem(QDialog& dialog, const QString& text) {
    for (QAction* item : levels(dialog)->actions())
      if (item->text() == text) {
        // A real mouse click on the tool button goes the way a user's would, including how the
        // button handles being pressed when already checked.
        QTest::mouseClick(levels(dialog)->widgetForAction(item), Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no item " << text.toStdString();
  }

  // Opens the dialog, clicks `items` in turn and then `button`.
  Selection choose(const QStringList& items, const QString& button) {
    Selection shown;
    DialogDriver::onNextModal([&](QDialog& dialog) {
      // The items are read before any click, so `checked` is the level the dialog selected by
      // itself.
      for (QAction* item : levels(dialog)->actions()) {
        shown.items << item->text();
        shown.tips << item->toolTip();
        if (item->isChecked()) shown.checked = item->text();
      }
      for (const QString& item : items) clickItem(dialog, item);
      DialogDriver::click(dialog, button);
    });
    shown.result = PrintSelectionDialog(nullptr, 0).open();
    return shown;
  }
};

TEST_F(PrintSelection, OffersTheInstalledLevelsWithTheLowestSelected) {
  struct Case {
    std::vector<int> installed;
    QStringList items;
    int ok;
  };
  // The result is the level number and not the place in the list: with HARD alone installed it is
  // 2, though HARD is the first item. With nothing installed Ok still gives 0.
  const Case cases[] = {
      {{0, 1, 2, 3}, {"EASY", "MEDIUM", "HARD", "FIENDISH"}, 0},
      {{1, 2, 3}, {"MEDIUM", "HARD", "FIENDISH"}, 1},
      {{2}, {"HARD"}, 2},
      {{}, {}, 0},
  };
  for (const Case& c : cases) {
    for (int level = 0; level < 4; ++level)
      QFile::remove(work.file(QStringLiteral("games/gameRAF%1").arg(level)));
    installPacks(c.installed);
    const Selection shown = choose({}, "Ok");
    EXPECT_EQ(shown.items, c.items);
    // value(0) gives an empty string for an empty list, which matches a `checked` that was never
    // set; indexing with [0] would be out of range.
    EXPECT_EQ(shown.checked, c.items.value(0));
    EXPECT_EQ(shown.result, c.ok) << c.items.join(',').toStdString();
  }
}

TEST_F(PrintSelection, ShowsItsHeadingTipsAndButtons) {
  installPacks({0, 1, 2, 3});
  DialogDriver::onNextModal([](QDialog& dialog) {
    EXPECT_TRUE(DialogDriver::labelTexts(dialog).contains("    Select Difficulty Level to Print    "));
    EXPECT_EQ(DialogDriver::buttonTexts(dialog), (QStringList{"Ok", "Cancel"}));
    EXPECT_EQ(DialogDriver::button(dialog, "Ok")->palette().color(QPalette::Button),
              Constants::cell_foreground);
    QStringList tips;
    for (QAction* item : dialog.findChild<QToolBar*>()->actions()) tips << item->toolTip();
    EXPECT_EQ(tips, (QStringList{"Degree of Difficulty: Easy", "Degree of Difficulty: Medium",
                                 "Degree of Difficulty: Hard", "Degree of Difficulty: Fiendish"}));
    DialogDriver::pressEscape(dialog);
    EXPECT_TRUE(dialog.isVisible()) << "Escape does not close the dialog";
    DialogDriver::click(dialog, "Ok");
  });
  EXPECT_EQ(PrintSelectionDialog(nullptr).open(), 0);
}

TEST_F(PrintSelection, ClickedItemIsTheResultAndCancelGivesMinusOne) {
  installPacks({0, 1, 2, 3});
  struct Case {
    QStringList clicks;
    const char* button;
    int result;
  };
  // The last click wins, a second click on the same item does not clear it, and Cancel drops
  // whatever was clicked.
  const Case cases[] = {
      {{"FIENDISH", "MEDIUM"}, "Ok", 1}, {{"HARD", "HARD"}, "Ok", 2}, {{"EASY"}, "Ok", 0},
      {{"FIENDISH"}, "Cancel", -1},      {{}, "Cancel", -1},
  };
  for (const Case& c : cases) {
    const Selection shown = choose(c.clicks, c.button);
    EXPECT_EQ(shown.result, c.result) << c.clicks.join(',').toStdString() << " " << c.button;
  }
}

TEST_F(PrintSelection, PrintCommandPreviewsTheChosenLevelOrNothing) {
  installPacks({0, 1, 2, 3});
  QString title;
  // The handlers are used in order, the first for the selection dialog and the second for the
  // preview that Ok leads to.
  DialogDriver::onNextModals({[](QDialog& dialog) {
                                clickItem(dialog, "HARD");
                                DialogDriver::click(dialog, "Ok");
                              },
                              [&title](QDialog& window) {
                                title = window.windowTitle();
                                DialogDriver::click(window, "Cancel");
                              }});
  PrintSelectionDialog::printCommand();
  EXPECT_EQ(title, "Pipwick Take-out Games: HARD");
  // One record each: the sheet repeats it, and the position still counts ten.
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_HARD), 10);
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_EASY), 0);

  // A single handler is queued, because a cancelled selection must not go on to a preview. The
  // positions below confirm that no level lost any more puzzles.
  DialogDriver::onNextModal(DialogDriver::clicking("Cancel"));
  PrintSelectionDialog::printCommand();
  for (int level = 0; level < 4; ++level)
    EXPECT_EQ(nextIndexOnDisk(level), level == Constants::GAME_HARD ? 10 : 0);
}

}  // namespace
