#include "gui/ChallengeGameDialog.h"

// Placeholder until the online services are built.
ChallengeGameDialog::ChallengeGameDialog(QWidget* parent, int) : parent(parent) {}
std::optional<QString> ChallengeGameDialog::open(const QString&, const QString&, int) {
  return std::nullopt;
}
void ChallengeGameDialog::challengeCommand(Game&) {}
