// The options of the command line stand in three places: the help the program prints, its
// manual page and the README's table of options. The help is the one source: it is read from
// the built program at every run, so an option added to the command line fails this test
// until both documents name it, and one taken away fails it until both forget it.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// The names one option goes by, short and long, as one line of a list gives them
// ({"-r", "--recursive"}); a document lists an option in one entry, all its names together.
using option_entry = QStringList;

QString read_text(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", path);
    }
    return QString::fromUtf8(file.readAll());
}

// The options named in text: "-x" and "--name" standing as words of their own, so that the
// hyphen of "e-mail" or "sub-folder" is none.
QStringList option_tokens(const QString& text, bool long_only) {
    static const QRegularExpression any(QStringLiteral(R"((?<![\w-])(--?[A-Za-z0-9][A-Za-z0-9-]*))"));
    static const QRegularExpression longs(QStringLiteral(R"((?<![\w-])(--[A-Za-z0-9][A-Za-z0-9-]*))"));
    QStringList tokens;
    for (const QRegularExpressionMatch& m : (long_only ? longs : any).globalMatch(text)) {
        tokens << m.captured(1);
    }
    return tokens;
}

// The help's list of options: after "Options:", every line whose names column starts two
// blanks in, the names ending where two blanks lead to the description. Lines that go on
// with a description start further in.
QList<option_entry> help_entries(const QString& help) {
    static const QRegularExpression line(QStringLiteral(R"(^  (-\S.*?)(?:\s{2,}|$))"));
    QList<option_entry> entries;
    bool in_options = false;
    for (const QString& text : help.split(QLatin1Char('\n'))) {
        if (text.trimmed() == QLatin1String("Options:")) {
            in_options = true;
            continue;
        }
        if (!in_options) {
            continue;
        }
        if (text.trimmed().isEmpty()) {
            break;
        }
        if (const QRegularExpressionMatch m = line.match(text); m.hasMatch()) {
            entries << option_tokens(m.captured(1), false);
        }
    }
    return entries;
}

// The manual page's text without the escapes of roff that stand inside option names.
QString plain_roff(QString text) {
    static const QRegularExpression fonts(QStringLiteral(R"(\\f[BIRP])"));
    text.remove(fonts);
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QStringLiteral("\\&"));
    return text;
}

// The tag lines of the manual page's OPTIONS section: the line after each ".TP".
QList<option_entry> man_entries(const QString& man) {
    QList<option_entry> entries;
    bool in_options = false;
    bool tag_next = false;
    for (const QString& text : plain_roff(man).split(QLatin1Char('\n'))) {
        if (text.startsWith(QLatin1String(".SH"))) {
            in_options = text.simplified() == QLatin1String(".SH OPTIONS");
            continue;
        }
        if (!in_options) {
            continue;
        }
        if (tag_next) {
            entries << option_tokens(text, false);
        }
        tag_next = text.startsWith(QLatin1String(".TP"));
    }
    return entries;
}

// The rows of the README's table of options (the one whose first column is "Option"): the
// options named at the head of a code span of the first cell ("`-f`, `--files PATTERN`").
QList<option_entry> readme_entries(const QString& readme) {
    static const QRegularExpression header(QStringLiteral(R"(^\|\s*Option\s*\|)"));
    static const QRegularExpression span(QStringLiteral("`([^`]*)`"));
    QList<option_entry> entries;
    bool in_table = false;
    for (QString text : readme.split(QLatin1Char('\n'))) {
        if (!in_table) {
            in_table = header.match(text).hasMatch();
            continue;
        }
        if (!text.startsWith(QLatin1Char('|'))) {
            break;
        }
        // "\|" is a "|" inside a cell, as in `--sort user\|server`.
        text.replace(QStringLiteral("\\|"), QStringLiteral("/"));
        const QString first_cell = text.section(QLatin1Char('|'), 1, 1);
        option_entry entry;
        for (const QRegularExpressionMatch& m : span.globalMatch(first_cell)) {
            const QString head = m.captured(1).section(QLatin1Char(' '), 0, 0);
            entry << option_tokens(head, false);
        }
        if (!entry.isEmpty()) {
            entries << entry;
        }
    }
    return entries;
}

// The long options of the README's example command lines: what follows the program's name
// on a line, up to where the shell hands over to another program or a file.
QStringList readme_command_options(const QString& readme) {
    const QString program = QStringLiteral("ozra_email_extractor");
    static const QRegularExpression shell_break(QStringLiteral("[|<>;`]"));
    QStringList tokens;
    for (const QString& text : readme.split(QLatin1Char('\n'))) {
        const qsizetype at = text.lastIndexOf(program + QLatin1Char(' '));
        if (at < 0) {
            continue;
        }
        QString arguments = text.mid(at + program.size());
        if (const qsizetype end = arguments.indexOf(shell_break); end >= 0) {
            arguments.truncate(end);
        }
        tokens << option_tokens(arguments, true);
    }
    return tokens;
}

QString describe(const QList<option_entry>& entries) {
    QStringList lines;
    for (const option_entry& e : entries) {
        lines << e.join(QStringLiteral(", "));
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

class test_option_docs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void help_lists_the_option_it_was_asked_for();
    void every_option_of_help_is_documented_data();
    void every_option_of_help_is_documented();
    void documents_name_no_other_option_data();
    void documents_name_no_other_option();

private:
    QString m_man;
    QString m_readme;
    QList<option_entry> m_help;
    QStringList m_help_names;
};

void test_option_docs::initTestCase() {
    QProcess program;
    program.start(QStringLiteral(OZRA_PROGRAM), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(120000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    m_help = help_entries(QString::fromLocal8Bit(program.readAllStandardOutput()));
    for (const option_entry& e : m_help) {
        m_help_names << e;
    }
    m_man = read_text(OZRA_MAN_PAGE);
    m_readme = read_text(OZRA_README);
}

// Without this, a help whose layout the parse no longer follows would give no option at all,
// and the checks below would pass on nothing.
void test_option_docs::help_lists_the_option_it_was_asked_for() {
    QVERIFY2(m_help_names.contains(QStringLiteral("--help")), qPrintable(describe(m_help)));
    for (const option_entry& e : m_help) {
        QVERIFY2(!option_tokens(e.join(QLatin1Char(' ')), true).isEmpty(),
                 qPrintable(QStringLiteral("an option without a long name: ") + e.join(QStringLiteral(", "))));
    }
}

void test_option_docs::every_option_of_help_is_documented_data() {
    QTest::addColumn<bool>("manual");
    QTest::newRow("manual page, OPTIONS section") << true;
    QTest::newRow("README, table of options") << false;
}

// Each option of the help has one entry of the document that names all its names, so that a
// short name cannot drift to another option's row.
void test_option_docs::every_option_of_help_is_documented() {
    QFETCH(bool, manual);
    const QList<option_entry> entries = manual ? man_entries(m_man) : readme_entries(m_readme);
    QVERIFY2(!entries.isEmpty(), "the document lists no option at all");
    QStringList missing;
    for (const option_entry& option : m_help) {
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const option_entry& entry) {
            return std::all_of(option.begin(), option.end(), [&](const QString& name) { return entry.contains(name); });
        });
        if (!listed) {
            missing << option.join(QStringLiteral(", "));
        }
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("not documented together: ") + missing.join(QStringLiteral("; ")) +
                        QStringLiteral("\ndocumented: ") + describe(entries)));
}

void test_option_docs::documents_name_no_other_option_data() {
    QTest::addColumn<QStringList>("named");
    QTest::newRow("manual page, OPTIONS tags") << [this] {
        QStringList names;
        for (const option_entry& e : man_entries(m_man)) {
            names << e;
        }
        return names;
    }();
    QTest::newRow("manual page, any long option") << option_tokens(plain_roff(m_man), true);
    QTest::newRow("README, table of options") << [this] {
        QStringList names;
        for (const option_entry& e : readme_entries(m_readme)) {
            names << e;
        }
        return names;
    }();
    QTest::newRow("README, example command lines") << readme_command_options(m_readme);
}

void test_option_docs::documents_name_no_other_option() {
    QFETCH(QStringList, named);
    QStringList unknown;
    for (const QString& name : named) {
        if (!m_help_names.contains(name) && !unknown.contains(name)) {
            unknown << name;
        }
    }
    QVERIFY2(unknown.isEmpty(),
             qPrintable(QStringLiteral("not printed by --help: ") + unknown.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(test_option_docs)
#include "test_option_docs.moc"
