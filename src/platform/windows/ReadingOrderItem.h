#pragma once

#include "platform/ReadingOrder.h"

#include <QListWidgetItem>

namespace platform {

// A list item that a sorting list places in reading order (readingOrderLess) instead of by
// character codes.
class ReadingOrderItem final : public QListWidgetItem {
public:
    explicit ReadingOrderItem(const QString &text)
        : QListWidgetItem(text) {}
    bool operator<(const QListWidgetItem &other) const override {
        return readingOrderLess(text(), other.text());
    }
};

} // namespace platform
