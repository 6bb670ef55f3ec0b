/*
 * Runs a private X display for a test and drives a program on it from outside, through
 * command-line tools. Each child process gets the one environment kept in m_env, so start_server
 * has to come first: it adds the DISPLAY that later processes connect to. start_program then finds
 * the window and stores its id for focusing and measuring. Keys, typed text and pointer moves go
 * through xdotool, the clipboard through xclip, and widgets are found and pressed through the
 * accessibility script. Most failures leave their reason in m_why, and a later failure overwrites
 * an earlier one.
 */
#include "tests/e2e/x_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QThread>

#ifndef OZRA_ATSPI_TOOL
#error "OZRA_ATSPI_TOOL must name atspi_tool.py"
#endif

namespace {

// An absolute path, so a python3 that stands earlier on PATH, such as one in a virtual
// environment, is not picked up.
const QString k_python = QStringLiteral("/usr/bin/python3");
const QString k_atspi_tool = QStringLiteral(OZRA_ATSPI_TOOL);

} // namespace

// Starts from the test's own environment, so PATH and the like still reach the tools, then
// overrides what could tie a child to the user's desktop or settings.
x_session::x_session() : m_env(QProcessEnvironment::systemEnvironment()) {
    QDir(m_home.path()).mkpath(QStringLiteral("config"));
    m_env.insert(QStringLiteral("HOME"), m_home.path());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_home());
    m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt otherwise exposes its widgets on the accessibility bus only when assistive technology is
    // detected; press, wait_for and nodes depend on them being there.
    m_env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // An inherited scale factor would change the window's size in server pixels, which window_size
    // reports.
    m_env.remove(QStringLiteral("QT_SCALE_FACTOR"));
}

// The server goes last: its clients would lose their connection if it ended before them. Members
// that were never started are null, which end accepts.
x_session::~x_session() {
    for (auto& presser : m_pressers) {
        end(presser.get());
    }
    end(m_program.get());
    end(m_drag_source.get());
    end(m_clipboard_owner.get());
    end(m_server.get());
}

// Asks politely first, then kills after 3 s, so one stubborn process holds up the caller for about
// 6 s at most. Waiting after the kill lets QProcess collect the process before it is destroyed.
void x_session::end(QProcess* process) {
    if (process == nullptr || process->state() == QProcess::NotRunning) {
        return;
    }
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

bool x_session::start_server() {
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(m_env);
    // -displayfd picks a free display and writes its number to stdout once the server listens.
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server->waitForStarted(5000)) {
        m_why = QStringLiteral("Xvfb did not start: ") + m_server->errorString();
        return false;
    }
    // The number may arrive in pieces, so only the newline shows that it is whole: of "12\n", a
    // first read could yield just "1".
    QByteArray number;
    const QDeadlineTimer deadline(15000);
    while (!number.contains('\n') && !deadline.hasExpired()) {
        m_server->waitForReadyRead(200);
        number += m_server->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_why = QStringLiteral("Xvfb did not report its display within 15 s");
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // Only processes started from here on see the display, since each takes a copy of m_env when
    // it is set up.
    m_env.insert(QStringLiteral("DISPLAY"), m_display);
    // Wakes the accessibility bus before the program starts, so the program registers on it.
    run_tool(k_python, {k_atspi_tool, QStringLiteral("dump"), QStringLiteral("1")}, 15);
    // The result of that dump is not checked: if it fails, m_why holds its message but the server
    // still counts as started.
    return true;
}

// Runs a tool to its end and blocks meanwhile. Success means a normal exit with code 0; the time
// limit covers the run, not the up to 5 s allowed for starting.
bool x_session::run_tool(const QString& tool, const QStringList& args, int seconds, QByteArray* out) {
    QProcess process;
    process.setProcessEnvironment(m_env);
    process.start(tool, args);
    if (!process.waitForStarted(5000)) {
        m_why = tool + QStringLiteral(" did not start: ") + process.errorString();
        return false;
    }
    if (!process.waitForFinished(seconds * 1000)) {
        m_why = tool + QStringLiteral(" ") + args.join(QLatin1Char(' ')) +
                QStringLiteral(" did not answer within %1 s").arg(seconds);
        end(&process);
        return false;
    }
    // Filled before the exit status is looked at, so a caller also gets the output of a tool that
    // failed, but nothing from one that timed out.
    if (out != nullptr) {
        *out = process.readAllStandardOutput();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_why = tool + QStringLiteral(" ") + args.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
                QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

bool x_session::start_program(const QString& program, const QStringList& args) {
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(m_env);
    // The program's error output appears in the test's own, while its standard output stays with
    // QProcess.
    m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program->start(program, args);
    if (!m_program->waitForStarted(5000)) {
        m_why = QStringLiteral("the program did not start: ") + m_program->errorString();
        return false;
    }
    const std::optional<QString> window =
        visible_window(m_program->processId(), QStringLiteral("^Ozra Email Address Extractor$"));
    if (!window) {
        m_why = QStringLiteral("the program's window did not appear within 20 s");
        return false;
    }
    m_window_id = *window;
    // send_keys and type_text name no window, so their input goes to whichever has the focus. A
    // visible window may not yet be on the accessibility bus, hence the second wait.
    return focus_program_window() &&
           wait_for(QStringLiteral("frame"), QStringLiteral("Ozra Email Address Extractor"), 10);
}

// Polls, treating a failed search as "not there yet". The deadline is checked only between tries,
// so a slow last search can run past 20 s.
std::optional<QString> x_session::visible_window(qint64 pid, const QString& title) {
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QByteArray out;
        if (run_tool(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(pid), QStringLiteral("--name"), title},
                     5, &out) &&
            !out.trimmed().isEmpty()) {
            // xdotool prints one id per line when several windows match.
            return QString::fromLatin1(out.trimmed().split('\n').first());
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

bool x_session::focus_program_window() {
    return run_tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window_id},
                    10);
}

// An X selection is served by the process that owns it, so xclip is kept as a member and must go
// on running while the text is to be pasted.
bool x_session::set_clipboard(const QString& text) {
    end(m_clipboard_owner.get());
    m_clipboard_owner = std::make_unique<QProcess>();
    m_clipboard_owner->setProcessEnvironment(m_env);
    // -quiet keeps xclip in the foreground, so it can be ended by its id.
    m_clipboard_owner->start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                       QStringLiteral("clipboard"), QStringLiteral("-i")});
    if (!m_clipboard_owner->waitForStarted(5000)) {
        m_why = QStringLiteral("xclip did not start: ") + m_clipboard_owner->errorString();
        return false;
    }
    m_clipboard_owner->write(text.toUtf8());
    m_clipboard_owner->waitForBytesWritten(5000);
    // xclip reads up to the end of its input, so it takes the selection only after this close.
    m_clipboard_owner->closeWriteChannel();
    // xclip owns the selection once it has read its input; reading it back proves that.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        // A failed read gives no value, which equals no text, so the loop simply tries again.
        if (read_clipboard() == text) {
            return true;
        }
        QThread::msleep(50);
    }
    m_why = QStringLiteral("xclip did not take the clipboard within 10 s");
    return false;
}

std::optional<QString> x_session::read_clipboard() {
    QByteArray out;
    if (!run_tool(QStringLiteral("xclip"),
                  {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")}, 10, &out)) {
        return std::nullopt;
    }
    return QString::fromUtf8(out);
}

bool x_session::send_keys(const QStringList& keys) {
    QStringList args{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                     QStringLiteral("50")};
    args += keys;
    return run_tool(QStringLiteral("xdotool"), args, 20);
}

// At 20 ms a character, the 30 s limit leaves room for fewer than 1500 characters.
bool x_session::type_text(const QString& text) {
    return run_tool(QStringLiteral("xdotool"),
                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}, 30);
}

// Returns as soon as the script reports "pressing", without waiting for the action to finish. A
// caller that needs the result should follow with wait_for.
bool x_session::press(const QString& role, const QString& name) {
    auto presser = std::make_unique<QProcess>();
    presser->setProcessEnvironment(m_env);
    presser->start(k_python, {k_atspi_tool, QStringLiteral("do"), QString::number(program_pid()), role, name});
    QByteArray said;
    const QDeadlineTimer deadline(15000);
    while (!said.contains("pressing") && presser->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        presser->waitForReadyRead(100);
        said += presser->readAllStandardOutput();
    }
    said += presser->readAllStandardOutput();
    if (!said.contains("pressing")) {
        m_why = QStringLiteral("no %1 named \"%2\" to press: %3")
                    .arg(role, name, QString::fromLocal8Bit(presser->readAllStandardError()));
        end(presser.get());
        return false;
    }
    // A press that opened a modal window returns when that window closes; it is ended at the latest with the session.
    m_pressers.push_back(std::move(presser));
    return true;
}

// The script gets the real limit and run_tool 15 s more, so the script normally gives up first:
// for 10 s, the process is allowed 25 s.
bool x_session::wait_for(const QString& role, const QString& name, int seconds) {
    if (run_tool(k_python,
                 {k_atspi_tool, QStringLiteral("wait"), QString::number(program_pid()), role, name,
                  QString::number(seconds)},
                 seconds + 15)) {
        return true;
    }
    m_why = QStringLiteral("no %1 named \"%2\" appeared within %3 s").arg(role, name).arg(seconds);
    return false;
}

// The script prints one JSON object per line. An empty result can mean either a failed dump or no
// nodes.
std::vector<QJsonObject> x_session::nodes() {
    std::vector<QJsonObject> result;
    QByteArray out;
    if (!run_tool(k_python, {k_atspi_tool, QStringLiteral("dump"), QString::number(program_pid())}, 30, &out)) {
        return result;
    }
    for (const QByteArray& line : out.split('\n')) {
        if (!line.trimmed().isEmpty()) {
            result.push_back(QJsonDocument::fromJson(line).object());
        }
    }
    return result;
}

// Takes a fresh dump on each call and does not wait; role and name must match exactly.
std::optional<QJsonObject> x_session::node(const QString& role, const QString& name) {
    for (const QJsonObject& n : nodes()) {
        if (n.value(QStringLiteral("role")).toString() == role && n.value(QStringLiteral("name")).toString() == name) {
            return n;
        }
    }
    return std::nullopt;
}

std::pair<int, int> x_session::window_size() {
    QByteArray out;
    if (!run_tool(QStringLiteral("xdotool"),
                  {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_window_id}, 10, &out)) {
        return {-1, -1};
    }
    // Stays -1 if the output lacks that line; "WIDTH=640" gives 640.
    int width = -1;
    int height = -1;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("WIDTH=")) {
            width = line.mid(6).toInt();
        } else if (line.startsWith("HEIGHT=")) {
            height = line.mid(7).toInt();
        }
    }
    return {width, height};
}

// A program that has already ended gives its code at once; one never started gives nothing.
std::optional<int> x_session::wait_for_exit(int seconds) {
    if (!m_program || m_program->state() == QProcess::NotRunning) {
        return m_program ? std::optional<int>(m_program->exitCode()) : std::nullopt;
    }
    if (!m_program->waitForFinished(seconds * 1000)) {
        return std::nullopt;
    }
    return m_program->exitCode();
}

bool x_session::start_drag_source(const QString& program, const QStringList& args) {
    end(m_drag_source.get());
    m_drag_source = std::make_unique<QProcess>();
    m_drag_source->setProcessEnvironment(m_env);
    // Standard output is read by drag_source_said, error output only for the message below.
    m_drag_source->setProcessChannelMode(QProcess::SeparateChannels);
    m_drag_source->start(program, args);
    if (!m_drag_source->waitForStarted(5000)) {
        m_why = QStringLiteral("the drag source did not start: ") + m_drag_source->errorString();
        return false;
    }
    if (visible_window(m_drag_source->processId(), QStringLiteral("^e2e drag source$"))) {
        return true;
    }
    m_why = QStringLiteral("the drag source's window did not appear within 20 s: ") +
            QString::fromLocal8Bit(m_drag_source->readAllStandardError());
    return false;
}

// The whole gesture is one xdotool command, so the button stays down across the moves. Its pauses
// add up to 20 × 0.05 + 0.2 + 0.2 + 0.3 = 1.7 s, well inside the 30 s limit.
bool x_session::drag(QPoint from, QPoint to) {
    const auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    QStringList args{QStringLiteral("mousemove"), QStringLiteral("--sync")};
    args += at(from);
    args += {QStringLiteral("mousedown"), QStringLiteral("1")};
    // The source starts its drag on the press; each step then reaches the window under the
    // pointer as an XDND position, which the target answers before the next one.
    constexpr int steps = 20;
    // Each point is computed from the start, so rounding does not build up: from (100, 100) to
    // (300, 200), step 1 is (110, 105) and step 20 is exactly the target.
    for (int i = 1; i <= steps; ++i) {
        args += QStringLiteral("sleep");
        args += QStringLiteral("0.05");
        args += QStringLiteral("mousemove");
        args += at(from + (to - from) * i / steps);
    }
    // A last step on the spot, so that the target's answer to where the drop will be has come.
    args += {QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove")};
    // Moving to where the pointer already is causes no motion event, so it goes one pixel aside
    // and back.
    args += at(to + QPoint(1, 0));
    args += {QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousemove")};
    args += at(to);
    args += {QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mouseup"), QStringLiteral("1")};
    return run_tool(QStringLiteral("xdotool"), args, 30);
}

// Waits for a full line rather than for the process to exit, because the source keeps running
// after its drag.
std::optional<QString> x_session::drag_source_said(int seconds) {
    if (!m_drag_source) {
        return std::nullopt;
    }
    QByteArray said;
    const QDeadlineTimer deadline(seconds * 1000);
    while (!said.contains('\n') && m_drag_source->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        m_drag_source->waitForReadyRead(100);
        said += m_drag_source->readAllStandardOutput();
    }
    said += m_drag_source->readAllStandardOutput();
    if (!said.contains('\n')) {
        m_why = QStringLiteral("the drag source said nothing within %1 s of the drop").arg(seconds);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(said).trimmed();
}
