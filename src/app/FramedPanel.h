#pragma once

#include <QColor>
#include <QWidget>

namespace quintar {

// A panel with a white face and a one-pixel frame, holding one child that fills it inside
// the frame.
class FramedPanel : public QWidget {
public:
    explicit FramedPanel(QWidget* parent = nullptr);
    void SetContent(QWidget* content);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* content_ = nullptr;
    QColor frame_{0xDA, 0xDA, 0xDA};
};

} // namespace quintar
