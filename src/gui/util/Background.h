#pragma once

#include <QColor>
#include <optional>

class QWidget;

// Qt paints a child widget's background only when asked: this fills it with
// `background`, and sets the text colour when one is given.
void fillBackground(QWidget& widget, const QColor& background, std::optional<QColor> text = std::nullopt);
