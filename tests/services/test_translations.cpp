/*
 * Checks the translated texts in two ways: against the .ts files, which it parses itself, and
 * through the running application after a translation is installed. read_ts turns a .ts file into
 * a flat vector of ts_message; every_message_translated holds each form of it against its source,
 * and built_in_translation compares it with the compiled .qm. The other tests switch the language
 * with install_translations and compare the resulting texts with fixed strings or with core's
 * untranslated ones. Translators and the default locale belong to the whole process, so cleanup
 * puts the C locale back.
 */
#include "core/address_list.h"
#include "services/status_text.h"
#include "services/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <set>
#include <vector>

namespace {

struct ts_message {
    QString context;
    QString source;
    bool numerus = false;
    QString type;      // the translation's type attribute: "" when finished
    QStringList forms; // the translation, or each plural form of it
};

// lupdate writes a control character as <byte value="xd"/> inside a text.
QString read_text(QXmlStreamReader& xml) {
    QString text;
    // Entered with the reader on a start element. The end of a byte element must not stop the
    // loop, since the text goes on after it; the end of any other element does.
    while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() == QLatin1String("byte")) {
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            // mid(1) drops the leading x and the rest is read as hexadecimal: "xd" gives 13, a
            // carriage return.
            text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUShort(nullptr, 16));
        }
    }
    return text;
}

std::vector<ts_message> read_ts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::vector<ts_message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            // A context's name stands before its messages, so each message takes the last name
            // read.
            context = read_text(xml);
        } else if (xml.name() == QLatin1String("message")) {
            // The message is stored as soon as its element opens. The branches below fill it in
            // through messages.back(), so they count on their elements lying inside a message.
            messages.push_back({context,
                                QString(),
                                xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes"),
                                QString(),
                                {}});
        } else if (xml.name() == QLatin1String("source")) {
            messages.back().source = read_text(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
            // The texts of a numerus message lie in numerusform children. read_text here would
            // stop at the end of the first one, so the main loop walks on and appends each child
            // in file order.
            if (!messages.back().numerus) {
                messages.back().forms.append(read_text(xml));
            }
        } else if (xml.name() == QLatin1String("numerusform")) {
            messages.back().forms.append(read_text(xml));
        }
    }
    // When the reader ends in an error, the messages gathered so far are dropped, so half a file
    // does not pass for a whole one.
    return xml.hasError() ? std::vector<ts_message>{} : messages;
}

// The placeholders of a text: %1..%99 and %n, with or without the L that groups the number.
std::set<QString> placeholders(const QString& text) {
    // The capture leaves out the L, so "%L1" in a translation agrees with "%1" in the source: both
    // give "1".
    static const QRegularExpression k_arg(QStringLiteral("%L?(\\d{1,2}|n)"));
    // A set, so a translation may reorder or repeat its placeholders but not drop or add one.
    std::set<QString> found;
    for (const QRegularExpressionMatch& m : k_arg.globalMatch(text)) {
        found.insert(m.captured(1));
    }
    return found;
}

// The keyboard accelerators of a caption: an "&" before a letter or digit; "&&" is a shown "&",
// and "Files & File Types", a window's title, has none.
int accelerators(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&' && text[i + 1] == u'&') {
            // Steps over the second "&" as well; otherwise "&&File" would count one accelerator at
            // "&F" instead of none.
            ++i;
        } else if (text[i] == u'&' && text[i + 1].isLetterOrNumber()) {
            ++n;
        }
    }
    return n;
}

// What the command line's texts name that no translation may change: options (--sort), the
// placeholders of the help (FILE, PATTERN, N) and other upper-case names (OZRA_THREADS, SIGINT).
std::set<QString> command_line_names(const QString& text) {
    // Three alternatives: an option, a run of two or more capitals that may go on with digits and
    // underscores, and a lone N. The lookbehind keeps out capitals that follow a letter. The lone
    // N may touch no letter or apostrophe, so the French "N'" is not taken for the placeholder.
    static const QRegularExpression k_name(
        QStringLiteral("--[a-z][a-z-]*|(?<![A-Za-z])[A-Z]{2,}[A-Z0-9_]*|(?<![A-Za-z'])N(?![A-Za-z'])"));
    std::set<QString> found;
    for (const QRegularExpressionMatch& m : k_name.globalMatch(text)) {
        found.insert(m.captured(0));
    }
    return found;
}

// Only texts of these contexts have their names compared. A new context with command-line texts
// has to be added here, or its options and placeholders go unchecked.
bool command_line_context(const QString& context) {
    static const QStringList k_contexts{QStringLiteral("command_line"),   QStringLiteral("rule_options"),
                                        QStringLiteral("list_file"),      QStringLiteral("no_display"),
                                        QStringLiteral("window_start"),   QStringLiteral("module_load"),
                                        QStringLiteral("document_module")};
    return k_contexts.contains(context);
}

// OZRA_TS_DIR has to be a string literal, as it is joined to the file name at compile time. arg
// then puts in the language code.
QString ts_path(const QString& language) {
    return QStringLiteral(OZRA_TS_DIR "/ozra_email_extractor_%1.ts").arg(language);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data has added.
class test_translations : public QObject {
    Q_OBJECT

private slots:
    // Runs after every row too, also one that stopped at a failed check, so the next row does not
    // start in its language.
    void cleanup() { install_translations(*QCoreApplication::instance(), QLocale::c()); }

    void every_message_translated_data();
    void every_message_translated();
    void built_in_translation_data();
    void built_in_translation();
    void chosen_by_locale_data();
    void chosen_by_locale();
    void qt_own_buttons();
    void status_texts_data();
    void status_texts();
    void left_out_texts_data();
    void left_out_texts();
};

// built_in_translation_data uses this table as well, so a language added here gets both checks. It
// needs a .ts and a .qm file under its code, and two plural forms, the number the tests count on.
void test_translations::every_message_translated_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << QStringLiteral("de");
    QTest::newRow("French") << QStringLiteral("fr");
    QTest::newRow("Spanish") << QStringLiteral("es");
}

// Finished, not empty, with the source's placeholders and as many accelerators in every form;
// in the command line's texts, the same option names and upper-case names.
void test_translations::every_message_translated() {
    QFETCH(QString, language);
    const std::vector<ts_message> messages = read_ts(ts_path(language));
    // A file that cannot be read gives no messages; without this check the loop would have nothing
    // to test and the row would pass.
    QVERIFY2(!messages.empty(), qPrintable(ts_path(language)));
    for (const ts_message& m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        // A finished translation has no type attribute. Every other value fails, so an entry
        // marked vanished or obsolete has to leave the file too.
        QVERIFY2(m.type.isEmpty(), qPrintable(m.type + QStringLiteral(" - ") + where));
        // German, French and Spanish each have a singular and a plural form.
        QCOMPARE(m.forms.size(), m.numerus ? 2 : 1);
        for (const QString& form : m.forms) {
            QVERIFY2(!form.trimmed().isEmpty(), qPrintable(where));
            // Each plural form is held to this on its own: a singular that spells out "one" in
            // place of the source's %n fails.
            QVERIFY2(placeholders(form) == placeholders(m.source), qPrintable(form + QStringLiteral(" - ") + where));
            // The number has to agree, not the letter: "&File" and "&Datei" both count 1.
            QVERIFY2(accelerators(form) == accelerators(m.source), qPrintable(form + QStringLiteral(" - ") + where));
            // The sets have to be equal, so a translation that brings in an upper-case
            // abbreviation of its own fails as well as one that loses a name.
            QVERIFY2(!command_line_context(m.context) || command_line_names(form) == command_line_names(m.source),
                     qPrintable(form + QStringLiteral(" - ") + where));
        }
    }
}

void test_translations::built_in_translation_data() {
    every_message_translated_data();
}

// The .qm built into the program holds the .ts file's translations, each found by its source.
void test_translations::built_in_translation() {
    QFETCH(QString, language);
    // Checks that a bare language code is enough to install a translation. The lookups below do
    // not go through it: they ask qm, which is loaded but not installed.
    QVERIFY(install_translations(*QCoreApplication::instance(), QLocale(language)));
    QTranslator qm;
    QVERIFY(qm.load(QStringLiteral(":/i18n/ozra_email_extractor_%1.qm").arg(language)));
    for (const ts_message& m : read_ts(ts_path(language))) {
        const QByteArray context = m.context.toUtf8();
        const QByteArray source = m.source.toUtf8();
        if (m.numerus) {
            // In all three languages 1 selects the singular and 7 the plural. QTranslator leaves
            // %n in the text it returns, so the result can be compared with the .ts form as it
            // stands.
            QCOMPARE(qm.translate(context, source, nullptr, 1), m.forms[0]);
            QCOMPARE(qm.translate(context, source, nullptr, 7), m.forms[1]);
        } else {
            QCOMPARE(qm.translate(context, source), m.forms[0]);
        }
    }
}

// translated is the result expected from install_translations; file_menu is the text main_form's
// "File" then has, which is the source itself where nothing is translated.
void test_translations::chosen_by_locale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("file_menu");
    QTest::newRow("C keeps the source") << QStringLiteral("C") << false << QStringLiteral("File");
    QTest::newRow("English keeps the source") << QStringLiteral("en_US") << false << QStringLiteral("File");
    QTest::newRow("German") << QStringLiteral("de_DE") << true << QStringLiteral("Datei");
    QTest::newRow("Austrian German falls back to German") << QStringLiteral("de_AT") << true << QStringLiteral("Datei");
    QTest::newRow("Canadian French falls back to French")
        << QStringLiteral("fr_CA") << true << QStringLiteral("Fichier");
    QTest::newRow("Mexican Spanish falls back to Spanish")
        << QStringLiteral("es_MX") << true << QStringLiteral("Archivo");
    QTest::newRow("a language without a translation") << QStringLiteral("it_IT") << false << QStringLiteral("File");
}

// A second install replaces the first: German first, then the row's locale.
void test_translations::chosen_by_locale() {
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    QFETCH(QString, file_menu);
    QCoreApplication& app = *QCoreApplication::instance();
    QVERIFY(install_translations(app, QLocale(QStringLiteral("de_DE"))));
    QCOMPARE(install_translations(app, QLocale(locale)), translated);
    QCOMPARE(QCoreApplication::translate("main_form", "File"), file_menu);
    // The default locale follows the request even without a translation: for it_IT the texts stay
    // English while QLocale() is Italian.
    QCOMPARE(QLocale().name(), QLocale(locale).name());
    if (!translated) {
        // No translator may stay behind as a child of the application, so the German one installed
        // first has to be gone.
        QVERIFY(app.findChildren<QTranslator*>().isEmpty());
    }
}

// Qt's standard buttons follow the program's language, and only when it has one.
void test_translations::qt_own_buttons() {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // These texts come from the Qt installation and not from the program, so a machine without
    // them skips the test instead of failing it.
    if (!QFileInfo::exists(dir + QStringLiteral("/qtbase_de.qm"))) {
        QSKIP("Qt's own translations are not installed (Debian: qt6-translations-l10n)");
    }
    QCoreApplication& app = *QCoreApplication::instance();
    QVERIFY(install_translations(app, QLocale(QStringLiteral("de_DE"))));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // Qt may well have Italian texts installed, but using them would put Italian buttons into an
    // otherwise English window.
    QVERIFY(!install_translations(app, QLocale(QStringLiteral("it_IT"))));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The duplicates shown are found minus added: 3917139 - 3000000 = 917139. total is a number of its
// own and may exceed added, as 3000001 does in that row.
void test_translations::status_texts_data() {
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("german");
    QTest::newRow("nothing found") << 0 << 0 << 0
                                   << QStringLiteral("Gefundene E-Mail-Adressen: 0, hinzugefügt: 0, doppelt: 0.        "
                                                     "Gesamt: 0");
    QTest::newRow("millions grouped") << 3917139 << 3000000 << 3000001
                                      << QStringLiteral("Gefundene E-Mail-Adressen: 3.917.139, hinzugefügt: 3.000.000, "
                                                        "doppelt: 917.139.        Gesamt: 3.000.001");
    QTest::newRow("more duplicated than added") << 1500 << 2 << 1234
                                                << QStringLiteral("Gefundene E-Mail-Adressen: 1.500, hinzugefügt: 2, "
                                                                  "doppelt: 1.498.        Gesamt: 1.234");
}

// Without a translation the status bar says exactly what core's summary says, ungrouped;
// in German the counts are grouped after the German locale.
void test_translations::status_texts() {
    QFETCH(int, found);
    QFETCH(int, added);
    QFETCH(int, total);
    QFETCH(QString, german);
    QCoreApplication& app = *QCoreApplication::instance();
    // en_US groups its numbers with commas, so ungrouped counts here come from the missing
    // translation and not from the locale.
    QVERIFY(!install_translations(app, QLocale(QStringLiteral("en_US"))));
    QCOMPARE(status_summary_text(found, added, total), QString::fromStdString(status_summary(found, added, total)));
    QCOMPARE(total_status_text(total), QString::fromStdString(total_text(total)));
    QVERIFY(install_translations(app, QLocale(QStringLiteral("de_DE"))));
    QCOMPARE(status_summary_text(found, added, total), german);
    QCOMPARE(total_status_text(total), QStringLiteral("Gesamt: ") + QLocale(QStringLiteral("de_DE")).toString(total));
}

// Every row has 3 found, 2 added and a total of 2, hence 3 - 2 = 1 duplicate; only the number left
// out varies. At 0 the summary drops that part, while the text after cleaning still states it.
void test_translations::left_out_texts_data() {
    QTest::addColumn<int>("left_out");
    QTest::addColumn<QString>("german_summary");
    QTest::addColumn<QString>("german_after_cleaning");
    QTest::newRow("none left out: the summary alone")
        << 0 << QStringLiteral("Gefundene E-Mail-Adressen: 3, hinzugefügt: 2, doppelt: 1.        Gesamt: 2")
        << QStringLiteral("0 von den Adressregeln ausgelassen.        Gesamt: 2");
    QTest::newRow("thousands grouped")
        << 1500
        << QStringLiteral("Gefundene E-Mail-Adressen: 3, hinzugefügt: 2, doppelt: 1.        Gesamt: 2        "
                          "1.500 von den Adressregeln ausgelassen.")
        << QStringLiteral("1.500 von den Adressregeln ausgelassen.        Gesamt: 2");
}

// What the address rules left out: in English exactly core's texts, in German grouped.
void test_translations::left_out_texts() {
    QFETCH(int, left_out);
    QFETCH(QString, german_summary);
    QFETCH(QString, german_after_cleaning);
    const auto n = static_cast<std::uint64_t>(left_out);
    QCoreApplication& app = *QCoreApplication::instance();
    QVERIFY(!install_translations(app, QLocale::c()));
    QCOMPARE(status_summary_text(3, 2, 2, n), QString::fromStdString(status_summary(3, 2, 2, n)));
    // The gap is eight spaces, as in the German texts of the table.
    QCOMPARE(left_out_status_text(n, 2), QString::fromStdString(left_out_text(n) + "        " + total_text(2)));
    QVERIFY(install_translations(app, QLocale(QStringLiteral("de_DE"))));
    QCOMPARE(status_summary_text(3, 2, 2, n), german_summary);
    QCOMPARE(left_out_status_text(n, 2), german_after_cleaning);
}

// Creates a QCoreApplication, which the tests and cleanup take from instance(), and needs no
// display.
QTEST_GUILESS_MAIN(test_translations)
#include "test_translations.moc"
