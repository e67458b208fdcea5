#pragma once

#include <memory>

class QPrintPreviewWidget;
class QWidget;

namespace print {

class PrintJob;

// A preview control on `parent` that shows `job`, painted by the same code as
// the printer. The job lives as long as the control.
QPrintPreviewWidget* createPreview(std::shared_ptr<const PrintJob> job, QWidget* parent);

}  // namespace print
