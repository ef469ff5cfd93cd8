#pragma once
// The JPG quality as the save dialog and the options show it: a slider with its
// "LOW", "MEDIUM", "HIGH" marks and a box beside it, kept equal, over the whole
// range a JPG may be written with.

#include <QWidget>

class QSlider;
class QSpinBox;

namespace kelvaro {

class JpgQualityControl : public QWidget {
public:
    static constexpr int kLowest = 50;
    static constexpr int kHighest = 100;
    static constexpr int kStart = 90;

    explicit JpgQualityControl(QWidget* parent);

    int Value() const;
    void SetValue(int quality);

    QSlider* Slider;
    QSpinBox* Box;
};

}  // namespace kelvaro
