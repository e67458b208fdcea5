/*
 * Builds a sheet of take-out puzzles, previews it and sends it to the printer on request. open()
 * asks createJob() for the job, which wraps the page made by createPrint() from a header, a body
 * and a footer. A body without boards is null, and that null passes up the chain until open()
 * shows the game-pack message instead of a window. Puzzles come from the loader and generator that
 * Game holds for the whole process, so both must be set before a sheet can be made.
 */
#include "gui/GamePrintDialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "gui/Game.h"
#include "gui/MessageDialog.h"
#include "gui/util/Background.h"
#include "gui/util/ButtonsOnlyDialog.h"
#include "gui/util/Constants.h"
#include "gui/util/print/BoardPrint.h"
#include "gui/util/print/GridPrint.h"
#include "gui/util/print/PrintPreview.h"

using print::GridPrint;
using print::HAlign;
using print::VAlign;

namespace {
// The range check guards the array index: a level outside the table, such as -1, gives an empty
// name, and the title then ends after its colon.
QString levelName(int level) {
  return level >= 0 && level < static_cast<int>(Constants::GAME_DIFFICULTY.size())
             ? Constants::GAME_DIFFICULTY[level]
             : QString();
}

// The preview window, above every other window; only its buttons end it.
class PreviewWindow : public ButtonsOnlyDialog {
 public:
  PreviewWindow()
      : ButtonsOnlyDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {}
};

// A site name written without a scheme parses as a bare path and has no host, so the name is then
// printed as it stands.
QString makersNotice() {
  const QString host = QUrl(Constants::gameSiteName()).host();
  return QStringLiteral("Pipwick Sudoku - take-out games from ") +
         (host.isEmpty() ? Constants::gameSiteName() : host);
}
}  // namespace

QString GamePrintDialog::title(int level) {
  return QStringLiteral("Pipwick Take-out Games: ") + levelName(level).toUpper();
}

std::shared_ptr<const print::Print> GamePrintDialog::PageHeader::createPrint(const print::PageNumber&) const {
  // Starts with a single column so that the logo alone fills the first row; the second column is
  // added afterwards for the level.
  auto grid = std::make_shared<GridPrint>(std::vector{Constants::getDefaultColumn()});
  const QImage logo(QStringLiteral(":") + Constants::logo);
  // An unreadable logo still puts an empty text in its cell. With that cell left out, the level
  // would take the first column instead of the second.
  if (logo.isNull())
    grid->add(HAlign::Default, VAlign::Bottom, std::make_shared<print::TextPrint>(QString()));
  else
    grid->add(HAlign::Default, VAlign::Bottom, std::make_shared<print::ImagePrint>(logo, 200, 200));
  // The new column leaves the logo's row open, so the level joins it.
  grid->addColumn(Constants::getDefaultColumn());
  grid->add(HAlign::Default, VAlign::Bottom,
            std::make_shared<print::TextPrint>(QStringLiteral("Difficulty: ") + levelName(level),
                                               Constants::getFont(12)));
  // Spans both columns, so the rule runs under the logo and the level alike.
  grid->add(std::make_shared<print::LinePrint>(), 2);
  return grid;
}

std::shared_ptr<const print::Print> GamePrintDialog::PageFooter::createPrint(
    const print::PageNumber& pageNumber) const {
  auto grid = std::make_shared<GridPrint>(std::vector{
      Constants::getDefaultColumn(), print::GridColumn{HAlign::Right, print::GridColumn::DEFAULT_SIZE, 1}});
  // Cells fill in the order they are added: the rule takes a whole row, then the notice and the
  // page number share the next one.
  grid->add(std::make_shared<print::LinePrint>(), 2);
  grid->add(std::make_shared<print::TextPrint>(makersNotice()));
  grid->add(HAlign::Right,
            std::make_shared<print::PageNumberPrint>(pageNumber, print::defaultFont(), HAlign::Right));
  return grid;
}

std::shared_ptr<print::PageDecoration> GamePrintDialog::createHeader(int level) {
  return std::make_shared<PageHeader>(level);
}

std::shared_ptr<print::PageDecoration> GamePrintDialog::createFooter() {
  return std::make_shared<PageFooter>();
}

// Asks the generator BOARDS times and skips each null answer, so the sheet may hold fewer boards.
// Numbers follow the position in the list, not the attempt: if three of ten attempts fail, the
// boards are still numbered 1 to 7 without gaps.
std::shared_ptr<print::Print> GamePrintDialog::createBody(int level) {
  std::vector<std::unique_ptr<Board>> boards;
  if (Game::loader && Game::gameGenerator) {
    // Taking puzzles for paper must not cost a challenge game on the board its upload.
    const ResourceLoader::UploadState upload = Game::loader->saveUploadState();
    for (int place = 0; place < BOARDS; ++place)
      if (std::unique_ptr<Board> board = Game::gameGenerator->getPuzzle(level))
        boards.push_back(std::move(board));
    // Restored before the check for an empty list, so the early return cannot leave the upload
    // state changed.
    Game::loader->restoreUploadState(upload);
  }
  if (boards.empty()) return nullptr;

  auto grid =
      std::make_shared<GridPrint>(std::vector{Constants::getDefaultColumn(), Constants::getDefaultColumn()});
  for (std::size_t i = 0; i < boards.size(); ++i) {
    grid->add(std::make_shared<print::AlignPrint>(
        BoardPrint::getGamePrint(static_cast<int>(i) + 1, *boards[i], false), HAlign::Center,
        VAlign::Center));
    // Each row of two ends its page.
    if (i % 2 == 1) {
      // One break fills one cell, so two are needed to complete a row; with a single one the next
      // board would slip into the second column. Ten boards get their breaks after boards 2, 4, 6,
      // 8 and 10, while a last board without a partner gets none.
      grid->add(std::make_shared<print::BreakPrint>());
      grid->add(std::make_shared<print::BreakPrint>());
    }
  }
  return grid;
}

// Each call draws puzzles again through createBody(), so build the print once per sheet and pass
// that one on.
std::shared_ptr<print::Print> GamePrintDialog::createPrint(int level) {
  std::shared_ptr<print::PageDecoration> header = createHeader(level);
  std::shared_ptr<print::Print> body = createBody(level);
  std::shared_ptr<print::PageDecoration> footer = createFooter();
  if (!body) return nullptr;
  return std::make_shared<print::PagePrint>(std::move(header), std::move(body), std::move(footer), PAGE_GAP,
                                            PAGE_GAP);
}

std::shared_ptr<print::PrintJob> GamePrintDialog::createJob(int level) {
  std::shared_ptr<print::Print> sheet = createPrint(level);
  if (!sheet) return nullptr;
  auto job = std::make_shared<print::PrintJob>(title(level), std::move(sheet));
  job->setOrientation(QPageLayout::Landscape);
  return job;
}

// The job is made before any window exists, so a failing pack leads to the message alone. The same
// job then serves both the preview and the printer, which keeps the printed puzzles the ones
// shown.
void GamePrintDialog::open(int level) {
  std::shared_ptr<print::PrintJob> job = createJob(level);
  if (!job) {
    MessageDialog::packProblem(Game::shell);
    return;
  }

  PreviewWindow window;
  window.setWindowModality(Qt::ApplicationModal);
  window.setWindowTitle(job->name());
  fillBackground(window, Constants::dialog_background);

  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(5);

  auto* bar = new QWidget(&window);
  auto* buttons = new QHBoxLayout(bar);
  buttons->setContentsMargins(3, 3, 3, 3);
  buttons->setSpacing(3);
  auto* prev = new QPushButton(QStringLiteral("<< Prev"), bar);
  auto* next = new QPushButton(QStringLiteral("Next >>"), bar);
  auto* print = new QPushButton(QStringLiteral("Print"), bar);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), bar);
  for (QPushButton* button : {prev, next, print, cancel}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
    // trigger one of them, Print included.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  layout->addWidget(bar);

  QPrintPreviewWidget* preview = print::createPreview(job, &window);
  preview->setZoomMode(QPrintPreviewWidget::FitInView);
  // The stretch factor gives the preview all the height the button bar does not need.
  layout->addWidget(preview, 1);

  // Pages count from 1, so both buttons clamp: on page 1 Prev computes 0 and stays at 1, and on
  // page 5 of 5 Next computes 6 and stays at 5.
  QObject::connect(prev, &QPushButton::clicked, preview,
                   [preview] { preview->setCurrentPage(std::max(preview->currentPage() - 1, 1)); });
  QObject::connect(next, &QPushButton::clicked, preview, [preview] {
    preview->setCurrentPage(std::min(preview->currentPage() + 1, preview->pageCount()));
  });
  // Capturing the window by reference works because exec() below blocks until it is done, so the
  // window outlives every click. The job is held by shared pointer.
  QObject::connect(print, &QPushButton::clicked, &window, [&window, job] {
    // With no printer there is nothing to tell the player: the window just closes.
    job->printOnDefaultPrinter();
    window.done(QDialog::Accepted);
  });
  QObject::connect(cancel, &QPushButton::clicked, &window, [&window] { window.done(QDialog::Rejected); });

  // Sized before it is moved, since the centring reads the window's current size.
  window.resize(WINDOW_WIDTH, WINDOW_HEIGHT);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.move(Game::centredOnScreen(screen->geometry().size(), window.size()));
  window.exec();
}
