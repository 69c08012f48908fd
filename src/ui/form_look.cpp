/*
 * Small helpers that build plain-text labels and recolour a widget's text.
 */
#include "form_look.h"

#include <QLabel>
#include <QPalette>

namespace hb362 {

QLabel* plainLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(rect);
    return label;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    // Only the text colour changes; the rest of the widget's palette is kept.
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

} // namespace hb362
