#include "gui/MessageDialog.h"

// Placeholder until the dialogs are built.
MessageDialog::MessageDialog(QWidget* parent, int style) : parent(parent), style(style) {}
void MessageDialog::open(const std::optional<QString>&, const std::optional<QString>&) {}
void MessageDialog::open(const std::optional<QString>&, const std::optional<QString>&,
                         const std::optional<QString>&) {}
void MessageDialog::open(const QString&, const QString&, int) {}
