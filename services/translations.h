#pragma once

#include <QLocale>

class QCoreApplication;

// The locale the program's texts follow: the system's, or C when the locale of messages
// (LC_ALL, else LC_MESSAGES, else LANG) is unset, C, C.<charset> or POSIX. LANGUAGE is read
// only beside a locale of its own, as the C library reads it: under LC_ALL=C, Qt would take the
// languages LANGUAGE lists, and a run that must print today's English (the completions written
// from --help, every script that reads the output) would print another language.
QLocale messages_locale();

// Puts the program's translation for locale's languages, and Qt's own for its standard buttons and
// dialogs, in place of any that an earlier call installed, and makes locale the default QLocale;
// true when the program has a translation for locale. Without one (C, English, or a language it
// does not speak) no translator is installed and every text is the English of the source.
bool install_translations(QCoreApplication& app, const QLocale& locale = messages_locale());
