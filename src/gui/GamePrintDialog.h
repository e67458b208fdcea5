#pragma once

#include <QString>
#include <memory>

#include "gui/util/print/PagePrint.h"

// Ten puzzles of one level as take-out games: two boards to a landscape page,
// shown in a preview window from which they can be printed.
class GamePrintDialog {
 public:
  GamePrintDialog() = delete;

  // Takes the level's next ten puzzles, previews them and returns once the
  // window is gone. When the pack yields none, shows the game-pack message.
  static void open(int level);

  // The window's title and the job's name.
  static QString title(int level);
  // The landscape job of the level's sheet; null when the pack yields no puzzle.
  static std::shared_ptr<print::PrintJob> createJob(int level);
  // Header, body and footer with 9 points between them; null without a body.
  static std::shared_ptr<print::Print> createPrint(int level);
  static std::shared_ptr<print::PageDecoration> createHeader(int level);
  static std::shared_ptr<print::PageDecoration> createFooter();
  // The boards in sheet order, two to a page; null when none came.
  static std::shared_ptr<print::Print> createBody(int level);

  // The logo and the level's name over a rule.
  class PageHeader : public print::PageDecoration {
   public:
    explicit PageHeader(int level) : level(level) {}
    std::shared_ptr<const print::Print> createPrint(const print::PageNumber& pageNumber) const override;

   private:
    int level;
  };

  // A rule over the maker's notice and the page number.
  class PageFooter : public print::PageDecoration {
   public:
    std::shared_ptr<const print::Print> createPrint(const print::PageNumber& pageNumber) const override;
  };

  static constexpr int BOARDS = 10;
  // Points between the header and the boards, and between the boards and the footer.
  static constexpr qreal PAGE_GAP = 9;
  static constexpr int WINDOW_WIDTH = 720;
  static constexpr int WINDOW_HEIGHT = 540;
};
