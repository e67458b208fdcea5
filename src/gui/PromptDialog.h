#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal yes/no question: a heading, a message and "Yes" and "No".
class PromptDialog {
 public:
  explicit PromptDialog(QWidget* parent, int style = 0);
  virtual ~PromptDialog() = default;

  // True after "Yes"; false after "No" or when the prompt ends without an answer.
  virtual bool open(const std::optional<QString>& title, const QString& message);

  static inline const QString DEFAULT_TITLE = QStringLiteral("Message");

 private:
  QWidget* parent;
  int style;
  bool value = false;
};
