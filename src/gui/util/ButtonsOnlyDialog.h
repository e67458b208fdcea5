#pragma once

#include <QDialog>

// A modal window that only its own buttons end: Escape, which QDialog takes
// as a rejection, does nothing.
class ButtonsOnlyDialog : public QDialog {
 public:
  using QDialog::QDialog;

  void reject() override {}
};
