#pragma once
// One bar of the crop frame, drawn half-transparent in its ratio colour over
// the picture, with a light line along the side that faces the opening: the
// frame's edge stays visible whatever the colour, even black on an exact ratio.

#include <QFrame>

namespace kelvaro {

class CropBar : public QFrame {
public:
    CropBar(QWidget* host, Qt::Edge openingSide);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Edge OpeningSide;
};

}  // namespace kelvaro
