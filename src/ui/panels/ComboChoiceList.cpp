#include "ui/panels/ComboChoiceList.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace kelvaro {

void ComboChoiceList::Clear() {
    const QSignalBlocker quiet(Box);
    Box->clear();
}

void ComboChoiceList::Add(const std::string& item) {
    const QSignalBlocker quiet(Box);
    Box->addItem(QString::fromStdString(item));
}

void ComboChoiceList::SetEnabled(bool enabled) { Box->setEnabled(enabled); }

void ComboChoiceList::Select(int position) {
    const QSignalBlocker quiet(Box);
    Box->setCurrentIndex(position);
}

}  // namespace kelvaro
