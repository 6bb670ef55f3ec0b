#include "services/clipboard.h"
#include "services/qt_event_pump.h"
#include "services/modal_ui.h"
#include "services/settings_store.h"
#include "ui/main_form/main_form.h"
#include "ui/main_form/main_form_icons.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ozra_email_extractor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ozra_email_extractor"));
    QApplication::setWindowIcon(application_icon());

    qt_modal_ui ui;
    qt_clipboard clip;
    qt_event_pump pump;
    qt_settings_store settings;
    main_form form({ui, clip, pump, settings, [] { QCoreApplication::exit(0); }});
    form.show();
    return QApplication::exec();
}
