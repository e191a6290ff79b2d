/*
 * Draws a white panel with a light grey one-pixel frame and keeps its single content widget
 * covering the inside of the frame, fitting it again on every resize.
 */
#include "FramedPanel.h"

#include <QPainter>

namespace quintar {

FramedPanel::FramedPanel(QWidget* parent) : QWidget(parent) {}

void FramedPanel::SetContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
    // Fitted here as well, since no resize event follows when the panel already has its size; a
    // 484 × 218 panel gives the content 482 × 216 at (1, 1).
    content_->setGeometry(rect().adjusted(1, 1, -1, -1));
}

void FramedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(frame_);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FramedPanel::resizeEvent(QResizeEvent*) {
    if (content_)
        content_->setGeometry(rect().adjusted(1, 1, -1, -1));
}

} // namespace quintar
