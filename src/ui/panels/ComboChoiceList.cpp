#include "ui/panels/ComboChoiceList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>

namespace kelvaro {

void ComboChoiceList::Clear() {
    const QSignalBlocker quiet(Box);
    Box->clear();
}

// The open list is as wide as its longest entry, however narrow the closed box.
void ComboChoiceList::Add(const std::string& item) {
    const QSignalBlocker quiet(Box);
    const QString text = QString::fromStdString(item);
    Box->addItem(text);
    constexpr int kListFrameAndScrollBar = 32;
    const int wanted = Box->fontMetrics().horizontalAdvance(text) + kListFrameAndScrollBar;
    if (wanted > Box->view()->minimumWidth()) Box->view()->setMinimumWidth(wanted);
}

void ComboChoiceList::SetEnabled(bool enabled) { Box->setEnabled(enabled); }

void ComboChoiceList::Select(int position) {
    const QSignalBlocker quiet(Box);
    Box->setCurrentIndex(position);
}

}  // namespace kelvaro
