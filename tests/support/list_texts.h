#pragma once

#include <QStringList>

// The texts of a list-like widget's entries (QListWidget, or any list with count() and
// item(i)->text()), in order, so a test compares a whole list at once.
template <class List> QStringList texts_of(const List& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        out.append(list.item(i)->text());
    }
    return out;
}
