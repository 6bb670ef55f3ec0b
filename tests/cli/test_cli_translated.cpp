// The command line in another language: the help, the messages and the summary follow the
// locale of messages, and under C every byte is the English the scripts and the shell
// completions read.

#include "cli/command_line.h"
#include "core/address_list.h"
#include "services/translations.h"
#include "tests/support/temp_tree.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace temp_tree;

namespace {

struct cli_bytes {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray read_back(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    std::fclose(f);
    return bytes;
}

// The command line run in this process, under whichever translation is installed.
cli_bytes run_here(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QTEST_ASSERT(out != nullptr && err != nullptr);
    std::vector<std::string> argv{"ozra_email_extractor"};
    argv.insert(argv.end(), args.begin(), args.end());
    cli_bytes r;
    r.status = run_command_line(argv, out, err);
    r.out = read_back(out);
    r.err = read_back(err);
    return r;
}

// The built program, started with the locale variables of env alone ("NAME=value" each):
// main chooses the language as it does for a user.
cli_bytes run_program(const QStringList& args, const QStringList& env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        e.remove(QLatin1String(name));
    }
    for (const QString& entry : env) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        e.insert(entry.left(eq), entry.mid(eq + 1));
    }
    QProcess program;
    program.setProcessEnvironment(e);
    program.start(QStringLiteral(OZRA_PROGRAM), args);
    cli_bytes r;
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) {
        return r;
    }
    r.status = program.exitCode();
    r.out = program.readAllStandardOutput();
    r.err = program.readAllStandardError();
    return r;
}

// The options the help lists, by their long names, in order.
QStringList option_names(const QByteArray& help) {
    static const QRegularExpression k_option(QStringLiteral("^  (?:-[A-Za-z], )?(--[a-z][a-z-]*)"),
                                             QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch& m : k_option.globalMatch(QString::fromUtf8(help))) {
        names << m.captured(1);
    }
    return names;
}

} // namespace

class test_cli_translated : public QObject {
    Q_OBJECT

private slots:
    void init() { reset_list(); }
    void cleanup() { install_translations(*QCoreApplication::instance(), QLocale::c()); }

    void help_follows_the_locale_data();
    void help_follows_the_locale();
    void german_help_names_every_option();
    void german_messages_data();
    void german_messages();
    void summary_grouped_in_german();
};

void test_cli_translated::help_follows_the_locale_data() {
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("language"); // the translation the help must be in; "C" for English
    QTest::newRow("LANG=C") << QStringList{"LANG=C"} << "C";
    QTest::newRow("nothing set") << QStringList{} << "C";
    QTest::newRow("the completions' run: LC_ALL=C, LANG=C, LANGUAGE empty")
        << QStringList{"LC_ALL=C", "LANG=C", "LANGUAGE="} << "C";
    QTest::newRow("LC_ALL=C over LANG=de_DE.UTF-8") << QStringList{"LC_ALL=C", "LANG=de_DE.UTF-8"} << "C";
    QTest::newRow("LANGUAGE=de under LC_ALL=C") << QStringList{"LC_ALL=C", "LANGUAGE=de"} << "C";
    QTest::newRow("LANGUAGE=de:fr under LC_ALL=C.UTF-8") << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=de:fr"} << "C";
    QTest::newRow("LANGUAGE=fr under LANG=POSIX") << QStringList{"LANG=POSIX", "LANGUAGE=fr"} << "C";
    QTest::newRow("LANGUAGE=es with nothing else set") << QStringList{"LANGUAGE=es"} << "C";
    QTest::newRow("English") << QStringList{"LANG=en_US.UTF-8"} << "C";
    QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << "de_DE";
    QTest::newRow("LC_MESSAGES=fr_FR.UTF-8 over LANG=C") << QStringList{"LANG=C", "LC_MESSAGES=fr_FR.UTF-8"} << "fr_FR";
    QTest::newRow("LANGUAGE=es beside LANG=de_DE.UTF-8") << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=es"} << "es_ES";
}

// The program's --help is byte for byte the help this process prints under the translation
// the row names: the English of the source, or the language the variables ask for.
void test_cli_translated::help_follows_the_locale() {
    QFETCH(QStringList, env);
    QFETCH(QString, language);
    const bool translated = language != QLatin1String("C");
    QCOMPARE(install_translations(*QCoreApplication::instance(), QLocale(language)), translated);
    cli_bytes expected = run_here({"--help"});
    QCOMPARE(expected.status, 0);
    // The usage line names the program as it was started: here the test's own executable.
    expected.out.replace(QCoreApplication::arguments().constFirst().toUtf8(), "ozra_email_extractor");
    QCOMPARE(expected.out.contains("Collects the e-mail addresses"), !translated);

    const cli_bytes help = run_program({QStringLiteral("--help")}, env);
    QCOMPARE(help.status, 0);
    QCOMPARE(help.err, QByteArray());
    QCOMPARE(help.out, expected.out);
}

// The German help begins, after the usage line, with the German description, and lists
// every option the English one lists, by the same names, in the same order.
void test_cli_translated::german_help_names_every_option() {
    const cli_bytes english = run_here({"--help"});
    QVERIFY(install_translations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE"))));
    const cli_bytes german = run_here({"--help"});
    QCOMPARE(german.status, 0);
    const QList<QByteArray> lines = german.out.split('\n');
    QVERIFY2(lines.size() > 2, german.out.constData());
    QVERIFY2(lines[1].startsWith("Sammelt die E-Mail-Adressen in den genannten Dateien und Ordnern"),
             german.out.constData());
    QVERIFY(german.out.contains("\nExit-Status:\n  0    Adressen wurden gefunden\n"));
    QVERIFY(german.out.endsWith("\n\nSiehe man ozra_email_extractor\n"));
    QVERIFY(option_names(english.out).size() > 20);
    QCOMPARE(option_names(german.out), option_names(english.out));
    // The placeholders of the values stay as the completions read them.
    for (const char* value :
         {"-f, --files <PATTERN>", "--sort <user|server>", "-o, --output <FILE>", "-j, --threads <N>"}) {
        QVERIFY2(german.out.contains(value), value);
    }
}

void test_cli_translated::german_messages_data() {
    QTest::addColumn<std::vector<std::string>>("args");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("status");
    // A value that is not UTF-8 comes back as the very bytes typed, amid the German text.
    QTest::newRow("a bad --sort value, not UTF-8")
        << std::vector<std::string>{"--sort", "b\xFFse", "."}
        << QByteArray("ozra_email_extractor: --sort nimmt user oder server, nicht 'b\xFFse'\n") << 2;
    QTest::newRow("a bad --threads value")
        << std::vector<std::string>{"-j", "0", "."}
        << QByteArray("ozra_email_extractor: --threads nimmt eine Zahl von 1 bis 1024, nicht '0'\n") << 2;
    QTest::newRow("no PATH") << std::vector<std::string>{"-r"}
                             << QByteArray("ozra_email_extractor: kein PATH angegeben (siehe --help)\n") << 2;
    QTest::newRow("--output with --append-to")
        << std::vector<std::string>{"-o", "a", "--append-to", "b", "."}
        << QByteArray("ozra_email_extractor: --output und --append-to können nicht zusammen verwendet werden\n") << 2;
    QTest::newRow("a bad --format value")
        << std::vector<std::string>{"--format", "xml", "."}
        << QByteArray("ozra_email_extractor: --format nimmt text, csv oder jsonl, nicht 'xml'\n") << 2;
    QTest::newRow("--append-to with a table, the option named as typed")
        << std::vector<std::string>{"--append-to", "b", "--format", "csv", "."}
        << QByteArray("ozra_email_extractor: --append-to erweitert eine Liste von Adressen und kann nicht mit "
                      "--format csv verwendet werden\n")
        << 2;
    QTest::newRow("a device as the output, refused as the window's Save refuses it")
        << std::vector<std::string>{"-o", "/dev/null", "."}
        << QByteArray("ozra_email_extractor: /dev/null: Die Datei ist ein Gerät.\n") << 2;
}

void test_cli_translated::german_messages() {
    QFETCH(std::vector<std::string>, args);
    QFETCH(QByteArray, err);
    QFETCH(int, status);
    QVERIFY(install_translations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE"))));
    const cli_bytes r = run_here(args);
    QCOMPARE(r.err, err);
    QCOMPARE(r.status, status);
}

// The summary as the German status bar words it, its counts grouped; in English ungrouped.
void test_cli_translated::summary_grouped_in_german() {
    QTemporaryDir dir;
    std::string text;
    for (int i = 0; i < 1500; ++i) {
        text += "u" + std::to_string(i % 1234) + "@example.org\n";
    }
    const std::string path = temp_path(dir) + "/list.txt";
    write_file(path, text);
    const cli_bytes plain = run_here({path});
    QCOMPARE(plain.err, QByteArray::fromStdString(status_summary(1500, 1234, 1234)) + '\n');
    QCOMPARE(plain.err, QByteArray("1500 Email Address found, 1234 added, 266 duplicated.        Total: 1234\n"));

    reset_list();
    QVERIFY(install_translations(*QCoreApplication::instance(), QLocale(QStringLiteral("de_DE"))));
    // u1000 is there once: the rules leave out one address the run would have found.
    const cli_bytes german = run_here({"--exclude", "u1000@*", path});
    QCOMPARE(german.out.count('\n'), 1233);
    QCOMPARE(german.err, QByteArray("Gefundene E-Mail-Adressen: 1.499, hinzugefügt: 1.233, doppelt: 266.        "
                                    "Gesamt: 1.233        1 von den Adressregeln ausgelassen.\n"));
    QCOMPARE(german.status, 0);
}

QTEST_GUILESS_MAIN(test_cli_translated)
#include "test_cli_translated.moc"
