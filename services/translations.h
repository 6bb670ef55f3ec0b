#pragma once

#include <QLocale>

class QCoreApplication;

// Puts the program's translation for locale's languages, and Qt's own for its standard buttons and
// dialogs, in place of any that an earlier call installed, and makes locale the default QLocale;
// true when the program has a translation for locale. Without one (C, English, or a language it
// does not speak) no translator is installed and every text is the English of the source.
bool install_translations(QCoreApplication& app, const QLocale& locale = QLocale::system());
