#include "ui/panels/StatusStrip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace kelvaro {

// One line as a rule; a longer sentence (what the lens detection found) wraps onto a
// second rather than being cut.
StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(22);
    setMaximumHeight(40);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("ProgressBar"));
    Bar->setRange(0, 100);
    Bar->setValue(0);
    Bar->setTextVisible(false);
    Bar->hide();
    LineFrame = new QFrame(this);
    LineFrame->setObjectName(QStringLiteral("StatusFrame"));
    LineFrame->setFrameShape(QFrame::StyledPanel);
    LineFrame->setFrameShadow(QFrame::Sunken);
    Line = new QLabel(QStringLiteral("No image"), LineFrame);
    Line->setObjectName(QStringLiteral("StatusLabel"));
    Line->setWordWrap(true);
    auto* lineRow = new QHBoxLayout(LineFrame);
    lineRow->setContentsMargins(4, 0, 4, 0);
    lineRow->addWidget(Line);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Bar);
    row->addWidget(LineFrame);
}

void StatusStrip::Say(const QString& text) {
    Passing = false;
    Line->setText(text);
}

void StatusStrip::SayForNow(const QString& text) {
    if (!Passing) Lasting = Line->text();
    Passing = true;
    Line->setText(text);
}

void StatusStrip::ChangeMade() {
    if (!Passing) return;
    Passing = false;
    Line->setText(Lasting);
}

void StatusStrip::Explain(const QString& reasons) { Line->setToolTip(reasons); }

void StatusStrip::SayBeforeWaiting(const QString& text) {
    Passing = false;
    Line->setText(text);
    Line->setToolTip(QString());  // it may explain the last save's metadata
    Line->repaint();
}

void StatusStrip::ShowWorking() {
    Line->setText(QStringLiteral("Processing...."));
    Bar->show();
    LineFrame->hide();
}

void StatusStrip::ShowProgress(int percent) { Bar->setValue(percent); }

void StatusStrip::EndWork() {
    Bar->setValue(0);
    Bar->hide();
    LineFrame->show();
}

std::function<void(int)> StatusStrip::ProgressFromAnyThread() const {
    // The work reporting ends before the window, and with it the bar, goes.
    return [bar = Bar](int percent) {
        QMetaObject::invokeMethod(
            bar, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
    };
}

}  // namespace kelvaro
