#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Builds entries below root: a path ending in "/" is a folder, any other a file.
// Returns false when one cannot be made.
inline bool make_tree(const QString& root, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString path = root + u'/' + entry;
        if (entry.endsWith(u'/')) {
            if (!QDir().mkpath(path)) {
                return false;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1) {
            return false;
        }
    }
    return true;
}

// The texts of a list-like widget's entries.
template <class List> QStringList texts_of(const List& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) {
        out.append(list.item(i)->text());
    }
    return out;
}
