#include "services/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <string_view>

// Resources of a static library are registered by hand; Q_INIT_RESOURCE cannot stand in a
// namespace. The .qm files are built into the program (translations/CMakeLists.txt).
static void init_translation_resources() {
    Q_INIT_RESOURCE(services_core_translations);
}

namespace {

// The name under which install_translations finds its own translators again.
const QString k_translator_name = QStringLiteral("ozra_translator");

void ensure_resources() {
    static const bool done = (init_translation_resources(), true);
    (void)done;
}

// The first of the variables that name the locale of messages and is set, as the C library
// looks for it.
std::string_view messages_variable() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

} // namespace

QLocale messages_locale() {
    const std::string_view name = messages_variable();
    if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@")) {
        return QLocale::c();
    }
    return QLocale::system();
}

bool install_translations(QCoreApplication& app, const QLocale& locale) {
    ensure_resources();
    for (QTranslator* old : app.findChildren<QTranslator*>(k_translator_name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    QLocale::setDefault(locale);
    auto own = std::make_unique<QTranslator>(&app);
    if (!own->load(locale, QStringLiteral("ozra_email_extractor"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        return false;
    }
    // Qt's own only beside the program's: a window in one language, never English with the
    // standard buttons in another.
    auto qt = std::make_unique<QTranslator>(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qt->setObjectName(k_translator_name);
        QCoreApplication::installTranslator(qt.release());
    }
    own->setObjectName(k_translator_name);
    QCoreApplication::installTranslator(own.release());
    return true;
}
