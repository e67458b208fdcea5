#include "gui/ControlPanel.h"

#include "gui/widgets/TimerLabel.h"

// Placeholder until the button bar is built.
ControlPanel::ControlPanel(QWidget* parent) : QWidget(parent) {
  timer = new TimerLabel(this, "Time: ");
}
