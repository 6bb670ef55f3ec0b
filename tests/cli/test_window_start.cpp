// Which face the program shows for its arguments, and where it looks for the window.
#include "cli/command_line.h"
#include "cli/module_load.h"
#include "cli/no_display.h"
#include "cli/window_start.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Qt Test carries table columns as QVariant values, so the optional path must be a declared
// metatype before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// Puts the program name in front of args, giving the shape of argv: an empty list becomes one
// element, and {"--window", "a"} becomes three.
std::vector<std::string> arguments_of(const QStringList& args) {
    std::vector<std::string> out{"ozra_email_extractor"};
    for (const QString& a : args) {
        out.push_back(a.toStdString());
    }
    return out;
}

std::vector<std::string> strings_of(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list) {
        out.push_back(s.toStdString());
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table,
// and its namesake then runs once per row. A failed check returns from the slot at once, so later
// steps may rely on the earlier ones.
class test_window_start : public QObject {
    Q_OBJECT

private slots:
    void start_data();
    void start();
    void window_refused_elsewhere_data();
    void window_refused_elsewhere();
    void module_candidates_data();
    void module_candidates();
    void window_without_a_display();
};

void test_window_start::start_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("window");
    QTest::addColumn<std::optional<std::string>>("path");
    const std::optional<std::string> none;
    QTest::newRow("no argument") << QStringList{} << true << none;
    QTest::newRow("--window alone") << QStringList{"--window"} << true << none;
    QTest::newRow("--window and a folder")
        << QStringList{"--window", "/home/ann/mail"} << true << std::optional<std::string>("/home/ann/mail");
    QTest::newRow("--window and a name like an option")
        << QStringList{"--window", "-r"} << true << std::optional<std::string>("-r");
    // An empty PATH is expected as no value, not as an optional holding an empty string, so it
    // equals a start with --window alone.
    QTest::newRow("--window and an empty PATH") << QStringList{"--window", ""} << true << none;
    QTest::newRow("--window and two PATHs") << QStringList{"--window", "a", "b"} << false << none;
    QTest::newRow("--window after an option") << QStringList{"-r", "--window"} << false << none;
    QTest::newRow("a PATH") << QStringList{"mail"} << false << none;
    QTest::newRow("a longer option name") << QStringList{"--windows"} << false << none;
    QTest::newRow("the option's short form is none") << QStringList{"-w"} << false << none;
}

void test_window_start::start() {
    QFETCH(QStringList, args);
    QFETCH(bool, window);
    QFETCH(std::optional<std::string>, path);
    const program_start s = program_start_of(arguments_of(args));
    QCOMPARE(s.window, window);
    QCOMPARE(s.path, path);
}

void test_window_start::window_refused_elsewhere_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("after an option") << QStringList{"-r", "--window", "x"};
    QTest::newRow("after a PATH") << QStringList{"x", "--window"};
    // The same words stand in start_data, where they ask for no window; here they go on to the
    // command line, which must refuse them.
    QTest::newRow("with two PATHs") << QStringList{"--window", "a", "b"};
}

// A --window the window does not take is a fault of the command line, never a harvest.
void test_window_start::window_refused_elsewhere() {
    QFETCH(QStringList, args);
    // Temporary files serve as the two output streams because they can be measured and read back,
    // and they vanish when closed.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    QVERIFY(out != nullptr && err != nullptr);
    QCOMPARE(run_command_line(arguments_of(args), out, err), 2);
    // The stream has only been written from its beginning, so a position of 0 means nothing went
    // to standard output.
    QCOMPARE(std::ftell(out), 0L);
    // The reading position stands at the end after the writes. C also requires a reposition
    // between writing and reading the same stream.
    std::rewind(err);
    char line[256] = {};
    QVERIFY(std::fgets(line, sizeof line, err) != nullptr);
    QCOMPARE(QString::fromUtf8(line),
             QStringLiteral("ozra_email_extractor: --window comes first, with at most one FOLDER after it\n"));
    std::fclose(out);
    std::fclose(err);
}

// Candidates are the executable's folder, a listed folder and the module name joined as text. The
// order of dirs is kept and ".." stays unresolved, so /usr/bin with ../lib gives /usr/bin/../lib.
void test_window_start::module_candidates_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QStringList>("candidates");
    QTest::newRow("installed, then the build tree")
        << "/usr/bin/ozra_email_extractor" << QStringList{"../lib/ozra_email_extractor", "lib/ozra_email_extractor"}
        << QStringList{"/usr/bin/../lib/ozra_email_extractor/ozra_window.so",
                       "/usr/bin/lib/ozra_email_extractor/ozra_window.so"};
    QTest::newRow("a folder with a separator at its end") << "/opt/x/bin/ozra_email_extractor" << QStringList{"../lib/"}
                                                          << QStringList{"/opt/x/bin/../lib/ozra_window.so"};
    QTest::newRow("an absolute folder") << "/usr/bin/ozra_email_extractor" << QStringList{"/usr/lib/ozra"}
                                        << QStringList{"/usr/lib/ozra/ozra_window.so"};
    // The folder of the executable is "/" itself here, and the join must give /lib and not //lib.
    QTest::newRow("an executable at the root")
        << "/ozra_email_extractor" << QStringList{"lib"} << QStringList{"/lib/ozra_window.so"};
}

void test_window_start::module_candidates() {
    QFETCH(QString, executable);
    QFETCH(QStringList, dirs);
    QFETCH(QStringList, candidates);
    // The leading :: reaches the free function, which the test slot of the same name would
    // otherwise hide.
    QCOMPARE(::module_candidates(executable.toStdString(), strings_of(dirs), "ozra_window.so"), strings_of(candidates));
}

// --window FOLDER is the window's face: without a display it says so, as a start without
// arguments does, and never reads FOLDER as a command line would.
void test_window_start::window_without_a_display() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The removal works on a copy of the environment, so the test's own stays as it is.
    // QT_QPA_PLATFORM goes too, since a platform such as offscreen would let Qt start without a
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(OZRA_PROGRAM), {QStringLiteral("--window"), folder.path()});
    QVERIFY(program.waitForStarted());
    QVERIFY(program.waitForFinished(60000));
    // An exit code means something only after a normal exit, so a crash is ruled out before the
    // code is compared.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The whole of standard error is compared, so one extra line, such as a Qt warning, fails the
    // test.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
             QString::fromStdString(no_display_message()) + QLatin1Char('\n'));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(program.exitCode(), 2);
}

QTEST_MAIN(test_window_start)
#include "test_window_start.moc"
