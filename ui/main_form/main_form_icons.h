#pragma once

#include <QIcon>
#include <QString>

// The picture of a toolbar key ("new", "save", "copy", "extract", "sort", "sort2",
// "help"): the icon theme's, or our own when the theme has none.
QIcon toolbar_icon(const QString& key);

// The program's own icon, for its windows.
QIcon application_icon();
