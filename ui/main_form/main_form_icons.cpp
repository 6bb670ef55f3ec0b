#include "ui/main_form/main_form_icons.h"

#include <array>

// Resources of a static library are registered by hand; Q_INIT_RESOURCE cannot stand in a namespace.
static void init_main_form_resources() {
    Q_INIT_RESOURCE(main_form);
}

namespace {

void ensure_resources() {
    static const bool done = (init_main_form_resources(), true);
    (void)done;
}

struct theme_name {
    const char* key;
    const char* theme;
};

constexpr std::array<theme_name, 7> k_theme_names{{
    {"new", "document-new"},
    {"save", "document-save"},
    {"copy", "edit-copy"},
    {"extract", "edit-paste"},
    {"sort", "view-sort-ascending"},
    {"sort2", "view-sort-descending"},
    {"help", "help-about"},
}};

} // namespace

QIcon toolbar_icon(const QString& key) {
    ensure_resources();
    // The @2x file is picked up beside the plain one for high-density screens.
    const QIcon own(QStringLiteral(":/main_form/icons/%1.png").arg(key));
    for (const theme_name& n : k_theme_names) {
        if (key == QLatin1String(n.key)) {
            return QIcon::fromTheme(QLatin1String(n.theme), own);
        }
    }
    return own;
}

QIcon application_icon() {
    ensure_resources();
    QIcon icon;
    for (int size : {16, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/main_form/icons/ozra_email_extractor_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
