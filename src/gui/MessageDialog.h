#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal message box: a heading, a message and "Close", optionally a link
// line; also the congratulation box of a solved board.
class MessageDialog {
 public:
  explicit MessageDialog(QWidget* parent, int style = 0);
  virtual ~MessageDialog() = default;

  virtual void open(const std::optional<QString>& title, const std::optional<QString>& message);
  virtual void open(const std::optional<QString>& title, const std::optional<QString>& message,
                    const std::optional<QString>& link);
  // The congratulation box for a board of `level` solved in `timeText`.
  virtual void open(const QString& timeText, const QString& ignoredText, int level);

 private:
  QWidget* parent;
  int style;
};
