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
#include <functional>
#include <map>
#include <string>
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

// One inch: the margin the printing kit leaves round every page.
constexpr double kMargin = 72;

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
  double height = 0;
  std::vector<Word> words;
};

// Every word of the file with its box, page by page.
std::vector<PdfPage> pdfWords(const QString& pdf) {
  const QString html = runTool("pdftotext", {"-bbox", pdf, "-"});
  static const QRegularExpression pageStart(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
  static const QRegularExpression wordBox(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfPage> pages;
  for (const QString& chunk : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch start = pageStart.match(QStringLiteral("<page ") + chunk);
    if (!start.hasMatch()) continue;
    PdfPage page;
    page.width = start.captured(1).toDouble();
    page.height = start.captured(2).toDouble();
    for (auto it = wordBox.globalMatch(chunk); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      page.words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                            m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    pages.push_back(page);
  }
  return pages;
}

// The big digits of the board on one half of the page (with -1, on all of it),
// top to bottom, left to right.
std::vector<Word> boardDigits(const PdfPage& page, int half) {
  std::vector<Word> digits;
  for (const Word& w : page.words) {
    const bool big = w.yMax - w.yMin > 18;
    if (big && w.text.size() == 1 && w.text[0] >= '1' && w.text[0] <= '9' &&
        (half < 0 || (w.x() > page.width / 2) == (half == 1)))
      digits.push_back(w);
  }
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

// Digits too small to be a cell's digit or the page's text: pencil marks.
std::vector<Word> pencilMarks(const PdfPage& page) {
  std::vector<Word> marks;
  for (const Word& w : page.words)
    if (w.yMax - w.yMin < 11 && QRegularExpression("^[1-9]+$").match(w.text).hasMatch()) marks.push_back(w);
  return marks;
}

int nearestIndex(const std::vector<double>& at, double v) {
  return static_cast<int>(
      std::min_element(at.begin(), at.end(),
                       [v](double a, double b) { return std::abs(a - v) < std::abs(b - v); }) -
      at.begin());
}

// Where the cells of a printed board stand, and how tall its digits are: read
// from the 81 digits of a full board printed in the same place.
struct BoardCells {
  std::vector<double> xs;  // column centres, left to right
  std::vector<double> ys;  // row centres, top to bottom
  double digitHeight = 0;

  explicit BoardCells(const std::vector<Word>& full) {
    for (std::size_t i = 0; i < 9 && i * 9 < full.size(); ++i) {
      xs.push_back(full[i].x());
      ys.push_back(full[i * 9].y());
    }
    for (const Word& w : full) digitHeight = std::max(digitHeight, w.yMax - w.yMin);
  }
  bool complete() const { return xs.size() == 9 && ys.size() == 9; }
  QPointF centre(int cell) const { return {xs[cell % 9], ys[cell / 9]}; }
  // The cell, row * 9 + column, whose centre is nearest the word's; -1 when
  // the word is not inside it.
  int cellOf(const Word& w) const {
    const int c = nearestIndex(xs, w.x());
    const int r = nearestIndex(ys, w.y());
    const double halfCell = (xs.back() - xs.front()) / 8 / 2;
    return std::abs(xs[c] - w.x()) < halfCell && std::abs(ys[r] - w.y()) < halfCell ? r * 9 + c : -1;
  }
};

// A part of a PDF page as poppler draws it for the eye, `scale` pixels a point.
struct Rendered {
  QImage image;
  QPointF origin;  // the part's top left corner on the page, in points
  int scale = 1;

  // The pixel under a point of the page; white off the part.
  QRgb at(QPointF point) const {
    const QPoint pixel(static_cast<int>(std::floor((point.x() - origin.x()) * scale)),
                       static_cast<int>(std::floor((point.y() - origin.y()) * scale)));
    return image.valid(pixel) ? image.pixel(pixel) : qRgb(255, 255, 255);
  }
  // The darkest pixel within `area`, in points on the page.
  QRgb darkest(const QRectF& area) const {
    QRgb dark = qRgb(255, 255, 255);
    for (double y = area.top(); y < area.bottom(); y += 1.0 / scale)
      for (double x = area.left(); x < area.right(); x += 1.0 / scale)
        if (qGray(at({x, y})) < qGray(dark)) dark = at({x, y});
    return dark;
  }
  // The box round every pixel darker than paper, in points on the page.
  QRectF ink() const {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qGray(line[x]) < 250) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {origin + QPointF(left, top) / scale, QSizeF(right + 1 - left, bottom + 1 - top) / scale};
  }
};

// Page `page` of `pdf` drawn by pdftoppm, cut to `area` (points from the
// paper's top left corner).
Rendered rendered(const QString& pdf, int page, const QRectF& area, int scale) {
  const QString prefix = pdf + QStringLiteral(".page%1").arg(page);
  const auto pixels = [scale](double points) { return QString::number(std::lround(points * scale)); };
  runTool("pdftoppm",
          {"-f", QString::number(page), "-l", QString::number(page), "-r", QString::number(72 * scale), "-x",
           pixels(area.x()), "-y", pixels(area.y()), "-W", pixels(area.width()), "-H", pixels(area.height()),
           "-png", "-singlefile", pdf, prefix});
  Rendered out;
  out.image = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
  out.origin = QPointF(std::lround(area.x() * scale), std::lround(area.y() * scale)) / scale;
  out.scale = scale;
  EXPECT_FALSE(out.image.isNull()) << "no picture of " << pdf.toStdString();
  return out;
}

enum class Ink { Paper, Grey, Black };

const char* inkName(Ink ink) {
  switch (ink) {
    case Ink::Paper:
      return "paper";
    case Ink::Grey:
      return "grey";
    case Ink::Black:
      return "black";
  }
  return "?";
}

Ink inkOf(QRgb pixel) {
  const int v = qGray(pixel);
  return v > 200 ? Ink::Paper : v < 50 ? Ink::Black : Ink::Grey;
}

struct InkRun {
  Ink ink;
  double length;  // points
};

// The inks met walking `distance` points from `from` in `direction`, one pixel
// a step. A run of one pixel, the blur where two inks meet, joins the run before it.
std::vector<InkRun> runsFrom(const Rendered& page, QPointF from, QPointF direction, double distance) {
  const double pixel = 1.0 / page.scale;
  std::vector<InkRun> runs;
  for (double d = 0; d < distance; d += pixel) {
    const Ink ink = inkOf(page.at(from + direction * d));
    if (!runs.empty() && runs.back().ink == ink)
      runs.back().length += pixel;
    else
      runs.push_back({ink, pixel});
  }
  std::vector<InkRun> joined;
  for (const InkRun& run : runs) {
    if (!joined.empty() && (run.length < 1.5 * pixel || joined.back().ink == run.ink))
      joined.back().length += run.length;
    else
      joined.push_back(run);
  }
  return joined;
}

QString described(const std::vector<InkRun>& runs) {
  QStringList parts;
  for (const InkRun& run : runs)
    parts << QStringLiteral("%1 %2").arg(inkName(run.ink)).arg(run.length, 0, 'f', 1);
  return parts.join(", ");
}

// The ink and the length a run must have; the last run wanted may go on past the walk.
struct Wanted {
  Ink ink;
  double min, max;
};

bool matches(const std::vector<InkRun>& runs, const std::vector<Wanted>& wanted) {
  if (runs.size() < wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (runs[i].ink != wanted[i].ink) return false;
    if (i + 1 < wanted.size() && (runs[i].length < wanted[i].min || runs[i].length > wanted[i].max))
      return false;
  }
  return true;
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
    EXPECT_TRUE(text.contains(QRegularExpression(left + "\\s+" + right + "\\s"))) << text.toStdString();

    EXPECT_EQ(joined(boardDigits(pages[k - 1], 0)), solution(2 * k - 2)) << "page " << k << " left";
    EXPECT_EQ(joined(boardDigits(pages[k - 1], 1)), solution(2 * k - 1)) << "page " << k << " right";
  }
  // The page number stands at the right edge of the printable area, at the foot.
  const auto lowest = std::max_element(
      pages[0].words.begin(), pages[0].words.end(),
      [](const Word& a, const Word& b) { return a.xMax + 2 * a.yMax < b.xMax + 2 * b.yMax; });
  ASSERT_NE(lowest, pages[0].words.end());
  const Word* count = &*lowest;
  EXPECT_EQ(count->text, "5");
  EXPECT_NEAR(count->xMax, pages[0].width - kMargin, 1.5);

  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_HARD), 10);
  EXPECT_EQ(Game::loader->getNextPuzzleIndex(Constants::GAME_HARD), 10);

  // The next sheet goes on where this one stopped: records 10 and 11, then,
  // the pack played through, random ones.
  const QString again = render(Constants::GAME_HARD, "again.pdf");
  const std::vector<PdfPage> next = pdfWords(again);
  ASSERT_EQ(next.size(), 5u);
  EXPECT_EQ(joined(boardDigits(next[0], 0)), solution(10));
  EXPECT_EQ(joined(boardDigits(next[0], 1)), solution(11));
  EXPECT_EQ(nextIndexOnDisk(Constants::GAME_HARD), 20);
}

TEST_F(PrintGames, SheetStandsOneInchInsideEachEdgeOfThePaper) {
  install(Constants::GAME_MEDIUM, solutions(0, 10), 0, 10);
  const QString pdf = render(Constants::GAME_MEDIUM, "medium.pdf");
  ASSERT_FALSE(pdf.isEmpty());
  const std::vector<PdfPage> pages = pdfWords(pdf);
  ASSERT_EQ(pages.size(), 5u);

  // The logo heads the page; its picture, at 200 dots an inch, has a clear rim above its ink.
  const QImage logo(QStringLiteral(":") + Constants::logo);
  ASSERT_FALSE(logo.isNull());
  int clearRows = 0;
  const auto clear = [&logo](int y) {
    for (int x = 0; x < logo.width(); ++x)
      if (qAlpha(logo.pixel(x, y)) > 0 && qGray(logo.pixel(x, y)) < 250) return false;
    return true;
  };
  while (clearRows < logo.height() && clear(clearRows)) ++clearRows;
  const double logoRim = clearRows * 72.0 / 200;

  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(QStringLiteral("page %1").arg(k).toStdString());
    const PdfPage& page = pages[k - 1];
    // The writer's A4 paper, turned to landscape.
    EXPECT_NEAR(page.width, 842, 0.5);
    EXPECT_NEAR(page.height, 595, 0.5);
    const double right = page.width - kMargin;
    const double bottom = page.height - kMargin;

    // All the ink: the header's and footer's rules reach across the printable
    // area, the logo's ink stands at its top, the footer's text at its foot.
    const QRectF ink = rendered(pdf, k, QRectF(0, 0, page.width, page.height), 2).ink();
    EXPECT_NEAR(ink.left(), kMargin, 0.5);
    EXPECT_NEAR(ink.right(), right, 0.5);
    EXPECT_NEAR(ink.top(), kMargin + logoRim, 0.5);
    EXPECT_LE(ink.bottom(), bottom + 0.5);
    EXPECT_GT(ink.bottom(), bottom - 3) << "the footer's descenders";

    // The footer's line of text ends at the foot of the printable area: the
    // notice from its left edge, the page count to its right edge.
    const Word* notice = findWord(page, "Pipwick", 0);
    ASSERT_NE(notice, nullptr);
    EXPECT_NEAR(notice->xMin, kMargin, 0.5);
    EXPECT_NEAR(notice->yMax, bottom, 1);
    const Word& count = *std::max_element(page.words.begin(), page.words.end(),
                                          [](const Word& a, const Word& b) { return a.xMax < b.xMax; });
    EXPECT_EQ(count.text, "5");
    EXPECT_NEAR(count.xMax, right, 1);
    EXPECT_NEAR(count.yMax, bottom, 1);
  }
}

TEST_F(PrintGames, BoardIsASquareGridAndBlanksKeepTheirCells) {
  install(Constants::GAME_EASY, {solution(3), withBlanks(solution(4))}, 0, 100);
  const QString pdf = render(Constants::GAME_EASY, "easy.pdf");
  ASSERT_FALSE(pdf.isEmpty());
  const std::vector<PdfPage> pages = pdfWords(pdf);
  ASSERT_EQ(pages.size(), 1u);

  const std::vector<Word> full = boardDigits(pages[0], 0);
  ASSERT_EQ(full.size(), 81u);
  const BoardCells cells(full);
  const std::vector<double>& xs = cells.xs;
  const std::vector<double>& ys = cells.ys;
  for (int i = 1; i < 9; ++i) {
    // The same spacing across as down: square cells and square boxes.
    EXPECT_NEAR(xs[i] - xs[0], ys[i] - ys[0], 0.5) << i;
    // Cells within a box are evenly spaced and about 30 points apart.
    if (i % 3 != 0) {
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
  const double shift = rightHeading->xMin - leftHeading->xMin;
  QString seen(81, ' ');
  for (const Word& w : boardDigits(pages[0], 1)) {
    const int c = nearestIndex(xs, w.x() - shift);
    const int r = nearestIndex(ys, w.y());
    EXPECT_NEAR(xs[c] + shift, w.x(), 1);
    EXPECT_NEAR(ys[r], w.y(), 1);
    seen[r * 9 + c] = w.text[0];
  }
  EXPECT_EQ(seen, withBlanks(solution(4)));
  // The sheet prints its blanks empty: no pencil marks in them.
  EXPECT_EQ(joined(pencilMarks(pages[0])).toStdString(), "");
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

// One board printed on its own, as BoardPrint's own job puts it on paper.
class PrintedBoard : public InTempDir {
 protected:
  QString printBoard(const QString& name, const QString& digits, bool pencil) {
    const QString path = work.file(name);
    QPdfWriter writer(path);
    const print::PrintJob job(QStringLiteral("Sudoku Print"),
                              BoardPrint::getGamePrint(1, Board(digits), pencil));
    EXPECT_EQ(job.paint(writer), 1);
    return path;
  }

  // Where the cells of every board printed here stand.
  BoardCells cells() {
    const std::vector<PdfPage> full = pdfWords(printBoard("full.pdf", solution(0), false));
    return BoardCells(full.empty() ? std::vector<Word>{} : boardDigits(full[0], -1));
  }

  // The board's part of the page, with room round it for its frame.
  static Rendered board(const QString& pdf, const BoardCells& at) {
    const double room = 25;
    return rendered(pdf, 1,
                    QRectF(QPointF(at.xs.front() - room, at.ys.front() - room),
                           QPointF(at.xs.back() + room, at.ys.back() + room)),
                    6);
  }
};

// A board as a map of nine lines, one mark for each cell.
std::string boardMap(const std::function<char(int)>& mark) {
  std::string map;
  for (int cell = 0; cell < 81; ++cell) map += std::string(cell % 9 == 0 ? "\n" : "") + mark(cell);
  return map;
}

TEST_F(PrintedBoard, PencilMarksFillTheBlankCellsOnlyWhenAsked) {
  const BoardCells at = cells();
  ASSERT_TRUE(at.complete());
  const QString given = withBlanks(solution(0));
  for (const bool pencil : {false, true}) {
    SCOPED_TRACE(pencil ? "pencil on" : "pencil off");
    const QString pdf = printBoard(pencil ? "pencil.pdf" : "plain.pdf", given, pencil);
    const std::vector<PdfPage> pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);

    // What each cell holds in print: its digit, "p" for the nine pencil marks
    // in three rows, "." for nothing, "?" for anything else.
    std::map<int, std::vector<Word>> held;
    for (const Word& w : boardDigits(pages[0], -1)) held[at.cellOf(w)].push_back(w);
    for (const Word& w : pencilMarks(pages[0])) {
      held[at.cellOf(w)].push_back(w);
      // The marks' type is a third of the digits': 8 points beside 24.
      EXPECT_NEAR((w.yMax - w.yMin) / at.digitHeight, 8.0 / 24, 0.01) << w.text.toStdString();
    }
    EXPECT_EQ(held.count(-1), 0u) << "text outside every cell: " << joined(held[-1]).toStdString();
    const std::string text = boardMap([&held](int cell) {
      std::vector<Word>& words = held[cell];
      if (words.empty()) return '.';
      if (words.size() == 1 && words[0].yMax - words[0].yMin > 18 && words[0].text.size() == 1)
        return words[0].text[0].toLatin1();
      std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::abs(a.yMin - b.yMin) > 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
      });
      QStringList rows;
      for (std::size_t i = 0; i < words.size(); ++i) {
        if (i == 0 || std::abs(words[i].yMin - words[i - 1].yMin) > 1) rows << QString();
        rows.back() += words[i].text;
      }
      return rows == QStringList{"123", "456", "789"} ? 'p' : '?';
    });
    EXPECT_EQ(text, boardMap([&](int cell) {
                return given[cell] != ' ' ? given[cell].toLatin1() : pencil ? 'p' : '.';
              }));

    // What the eye sees inside each cell, clear of its lines, by its darkest
    // pixel: "k" black, "g" the marks' light grey (200, 200, 200), "." bare paper.
    const Rendered picture = board(pdf, at);
    const std::string ink = boardMap([&](int cell) {
      const QRgb dark = picture.darkest(QRectF(at.centre(cell) - QPointF(10, 10), QSizeF(20, 20)));
      const auto near = [dark](int v) {
        return std::abs(qRed(dark) - v) <= 4 && std::abs(qGreen(dark) - v) <= 4 &&
               std::abs(qBlue(dark) - v) <= 4;
      };
      return near(0) ? 'k' : near(200) ? 'g' : near(255) ? '.' : '?';
    });
    EXPECT_EQ(ink, boardMap([&](int cell) { return given[cell] != ' ' ? 'k' : pencil ? 'g' : '.'; }));
  }
}

TEST_F(PrintedBoard, EveryCellIsClosedOnAllFourSides) {
  const BoardCells at = cells();
  ASSERT_TRUE(at.complete());
  // Empty cells, so nothing but the lines stands between a cell's middle and its sides.
  const Rendered page = board(printBoard("blank.pdf", GameGenerator::DEFAULT_GAME, false), at);

  struct Side {
    const char* name;
    QPointF direction;
    QPointF along;
  };
  const Side sides[] = {{"top", {0, -1}, {1, 0}},
                        {"bottom", {0, 1}, {1, 0}},
                        {"left", {-1, 0}, {0, 1}},
                        {"right", {1, 0}, {0, 1}}};
  // Half a cell of paper, then the box's 1-point grey line.
  const std::vector<Wanted> toTheLine = {{Ink::Paper, 12.5, 16}, {Ink::Grey, 0.5, 1.5}};
  QStringList open;
  int walks = 0;
  for (int cell = 0; cell < 81; ++cell)
    for (const Side& side : sides) {
      const bool across = side.direction.y() == 0;
      const int index = across ? cell % 9 : cell / 9;
      const bool forward = side.direction.x() + side.direction.y() > 0;
      std::vector<Wanted> wanted = toTheLine;
      if ((forward ? index % 3 != 2 : index % 3 != 0)) {
        wanted.push_back({Ink::Paper, 0, 0});  // the next cell of the box
      } else if ((forward ? index != 8 : index != 0)) {
        // The 2-point black line between boxes, then the next box's grey line.
        wanted.push_back({Ink::Black, 1.5, 2.5});
        wanted.push_back({Ink::Grey, 0, 0});
      } else if (across) {
        wanted.push_back({Ink::Black, 1.5, 2.5});
        wanted.push_back({Ink::Paper, 0, 0});
      } else {
        // Above and below the boxes the rule, in 2-point lines of its own: 5 points of black.
        wanted.push_back({Ink::Black, 4.5, 5.5});
        wanted.push_back({Ink::Paper, 0, 0});
      }
      // Three walks along the side, so a side open in part shows too.
      for (const double offset : {-9.0, 0.0, 9.0}) {
        ++walks;
        const std::vector<InkRun> runs =
            runsFrom(page, at.centre(cell) + side.along * offset, side.direction, 24);
        if (!matches(runs, wanted))
          open << QStringLiteral("cell %1,%2 %3 at %4: %5")
                      .arg(cell / 9 + 1)
                      .arg(cell % 9 + 1)
                      .arg(side.name)
                      .arg(offset)
                      .arg(described(runs));
      }
    }
  EXPECT_TRUE(open.isEmpty()) << open.size() << " of " << walks << " walks from a cell's middle found no "
                              << "closed side, e.g.\n"
                              << open.mid(0, 6).join('\n').toStdString();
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
