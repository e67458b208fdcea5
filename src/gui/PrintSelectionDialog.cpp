#include "gui/PrintSelectionDialog.h"

// Placeholder until printing is built.
PrintSelectionDialog::PrintSelectionDialog(QWidget* parent, int) : parent(parent) {}
int PrintSelectionDialog::open() {
  return -1;
}
void PrintSelectionDialog::printCommand() {}
