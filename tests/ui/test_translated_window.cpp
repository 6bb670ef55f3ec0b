/*
 * Checks the captions of the main window, those of the address rules dialog and the status bar
 * summary under several locales. Each test installs the translation for its row's locale, then
 * builds the window or dialog and reads the texts from the live controls. The order matters
 * because the texts are expected to be translated at the time the controls are built. The
 * installed translation belongs to the application and not to a window, so cleanup() puts the C
 * locale back after each row.
 */
#include "services/translations.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/main_form_fixture.h"
#include "ui/address_rules_form/address_rules_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

namespace {

// The text of a control's property, found by the control's objectName: a menu item or
// toolbar button first (a menu's own action shares its menu's name), else a widget.
QString caption(const main_form_fixture& f, const QString& name, const char* property) {
    // Example: mf is the name of a menu and of its action. A QAction has no title property, so
    // asking for "title" yields an invalid value and the search goes on to the QMenu, a widget. A
    // name that matches nothing gives "<no name>" with the name filled in, so the failed
    // comparison tells which control is missing.
    QObject* o = f.form->findChild<QAction*>(name);
    if (o == nullptr || !o->property(property).isValid()) {
        o = f.form->findChild<QWidget*>(name);
    }
    return o != nullptr ? o->property(property).toString() : QStringLiteral("<no %1>").arg(name);
}

} // namespace

class test_translated_window : public QObject {
    Q_OBJECT

private slots:
    // Runs after each row, also a failed one, so German texts cannot leak into the next row.
    void cleanup() { install_translations(*QCoreApplication::instance(), QLocale::c()); }

    void captions_data();
    void captions();
    void address_rules_captions_data();
    void address_rules_captions();
    void status_summary_data();
    void status_summary();
};

// Each entry of k_rows becomes two rows, one in C and one in German, so the 12 entries give 24. An
// & in a caption marks the shortcut letter and is part of the compared text, so moving it in a
// translation fails the row.
void test_translated_window::captions_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");
    const struct {
        const char* name;
        const char* property;
        const char* english;
        const char* german;
    } k_rows[] = {
        {"cfo", "text", "F&older", "&Ordner"},
        {"cex", "text", "E&xtract From File(s)", "Aus Date&i(en)"},
        {"cs", "text", "look in &sub-folders recursively", "&Unterordner rekursiv durchsuchen"},
        {"f2", "title", "Extraction Source(s):", "Extraktionsquelle(n):"},
        {"mf", "title", "File", "Datei"},
        {"mexit", "text", "Exit", "Beenden"},
        {"ms", "text", "Status Bar", "Statusleiste"},
        {"bar_sort2", "toolTip", "Sort Email list by mail server name", "E-Mail-Liste nach Mailserver sortieren"},
        {"te", "accessibleName", "Email address list", "E-Mail-Adressliste"},
        {"mrules", "text", "Address Rules...", "Adressregeln..."},
        {"mexport", "text", "Export...", "Exportieren..."},
        {"mdomains", "text", "Domains", "Domänen"},
    };
    for (const auto& row : k_rows) {
        QTest::addRow("%s %s in C", row.name, row.property)
            << QStringLiteral("C") << QString::fromLatin1(row.name) << QByteArray(row.property)
            << QString::fromUtf8(row.english);
        QTest::addRow("%s %s in German", row.name, row.property)
            << QStringLiteral("de_DE") << QString::fromLatin1(row.name) << QByteArray(row.property)
            << QString::fromUtf8(row.german);
    }
}

// The window is built after the translation is in place, as main() builds it.
void test_translated_window::captions() {
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);
    // The return value tells whether a translation was installed: true is expected for de_DE,
    // false for C, where the English source texts stay.
    QCOMPARE(install_translations(*QCoreApplication::instance(), QLocale(locale)), locale != QLatin1String("C"));
    const main_form_fixture f;
    QCOMPARE(caption(f, name, property.constData()), expected);
    // The program's name is the same in every language.
    QCOMPARE(f.form->windowTitle(), QStringLiteral("Ozra Email Address Extractor"));
}

// Built like captions_data(). The control cbc is listed twice with different properties, and the
// property in the row name keeps its rows apart. In the captions a single & marks the shortcut
// letter, while && stands for one visible &, so "&&#64;" is shown as &#64;.
void test_translated_window::address_rules_captions_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");
    const struct {
        const char* name;
        const char* property;
        const char* english;
        const char* german;
    } k_rows[] = {
        {"address_rules_form", "windowTitle", "Address Rules", "Adressregeln"},
        {"chk_plus", "text", "&Modern user parts (keep + ' = as in mkt+promo@company.com)",
         "&Moderne Benutzerteile (+ ' = behalten, wie in mkt+promo@company.com)"},
        {"chk_trim", "accessibleName", "Trim", "Abschneiden"},
        {"chk_written_out", "text", "&Written-out forms ([at], (at), \" at \" ... dot, &&#64;)",
         "Ausgeschriebene &Formen ([at], (at), \" at \" ... dot, &&#64;)"},
        {"caption", "text", "&Exclusions, one pattern a line (noreply@*, *@example.com):",
         "A&usschlüsse, ein Muster pro Zeile (noreply@*, *@example.com):"},
        {"tex", "accessibleName", "Exclusions", "Ausschlüsse"},
        {"capply", "text", "&Apply to the List Now", "Jetzt auf die &Liste anwenden"},
        {"cbc", "text", "&Cancel", "&Abbrechen"},
        {"cbc", "accessibleName", "Cancel", "Abbrechen"},
    };
    // The names are plain ASCII, but the German texts hold letters such as ü and must be read as
    // UTF-8.
    for (const auto& row : k_rows) {
        QTest::addRow("%s %s in C", row.name, row.property)
            << QStringLiteral("C") << QString::fromLatin1(row.name) << QByteArray(row.property)
            << QString::fromUtf8(row.english);
        QTest::addRow("%s %s in German", row.name, row.property)
            << QStringLiteral("de_DE") << QString::fromLatin1(row.name) << QByteArray(row.property)
            << QString::fromUtf8(row.german);
    }
}

// The dialog as the Edit menu opens it, built after the translation is in place.
void test_translated_window::address_rules_captions() {
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);
    QCOMPARE(install_translations(*QCoreApplication::instance(), QLocale(locale)), locale != QLatin1String("C"));
    // Declared before the dialog that receives it, so it is destroyed after the dialog.
    fake_settings_store settings;
    address_rules_form dialog(settings, {});
    // findChild() searches the children and not the dialog itself, so the row for the window
    // title, whose name is the dialog's own objectName, needs this separate case.
    QWidget* control = name == dialog.objectName() ? &dialog : dialog.findChild<QWidget*>(name);
    // Stops before the null pointer is used and prints the name that was not found.
    QVERIFY2(control != nullptr, qPrintable(name));
    QCOMPARE(control->property(property.constData()).toString(), expected);
}

void test_translated_window::status_summary_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("C") << QStringLiteral("C")
                       << QStringLiteral("3 Email Address found, 2 added, 1 duplicated.        Total: 2");
    QTest::newRow("German") << QStringLiteral("de_DE")
                            << QStringLiteral("Gefundene E-Mail-Adressen: 3, hinzugefügt: 2, doppelt: 1.        "
                                              "Gesamt: 2");
    // The two literals join into one string: two spaces end the first and six begin the second,
    // giving eight before Total.
    QTest::newRow("Spanish") << QStringLiteral("es_ES")
                             << QStringLiteral("Direcciones de correo encontradas: 3, añadidas: 2, duplicadas: 1.  "
                                               "      Total: 2");
}

void test_translated_window::status_summary() {
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    install_translations(*QCoreApplication::instance(), QLocale(locale));
    main_form_fixture f;
    f.harvest(QStringLiteral("a@b.c x@y.z a@b.c"));
    QCOMPARE(f.status(), expected);
}

// QTEST_MAIN creates the application object before any test runs, so QCoreApplication::instance()
// is not null in the slots above.
QTEST_MAIN(test_translated_window)
#include "test_translated_window.moc"
