#pragma once
// The strip at the foot of the column: a line saying what the window did last, with
// the reasons behind it in its tooltip, and in its place a progress bar while a save
// or a batch file is written.

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;

namespace kelvaro {

class StatusStrip : public QWidget {
    Q_OBJECT

public:
    explicit StatusStrip(QWidget* parent);

    void Say(const QString& text);
    // A word about the edit as it stands ("Result 2072 x 740", "Preset applied: ..."): once
    // the edit changes, ChangeMade takes it back and the line says what it said before.
    void SayForNow(const QString& text);
    void ChangeMade();
    // The line is narrow: what lies behind it goes into its tooltip.
    void Explain(const QString& reasons);
    // Said at once, before work that keeps the window from painting.
    void SayBeforeWaiting(const QString& text);

    // "Processing....", and the bar in place of the line.
    void ShowWorking();
    void ShowProgress(int percent);
    // The line back in place of the bar, the bar at 0.
    void EndWork();
    // Progress from any thread, passed to the bar on the window's thread.
    std::function<void(int)> ProgressFromAnyThread() const;

private:
    QProgressBar* Bar;
    QFrame* LineFrame;
    QLabel* Line;
    QString Lasting;  // the line under a passing word
    bool Passing = false;
};

}  // namespace kelvaro
