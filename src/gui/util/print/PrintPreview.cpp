/*
 * Builds a Qt preview widget that repaints through the job whenever it asks for pages; the
 * lambda's copy of the shared pointer keeps the job alive with the connection.
 */
#include "gui/util/print/PrintPreview.h"

#include <QPrintPreviewWidget>
#include <QPrinter>

#include "gui/util/print/PagePrint.h"

namespace print {

QPrintPreviewWidget* createPreview(std::shared_ptr<const PrintJob> job, QWidget* parent) {
  auto* preview = new QPrintPreviewWidget(parent);
  preview->setOrientation(job->orientation());
  QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview,
                   [job](QPrinter* printer) { job->paint(*printer); });
  return preview;
}

}  // namespace print
