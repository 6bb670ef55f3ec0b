#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

// A private X server with the program running in it, for tests that act as a
// user would. Every process it starts is ended by its id when it goes away.
class x_session {
public:
    x_session();
    ~x_session();
    x_session(const x_session&) = delete;
    x_session& operator=(const x_session&) = delete;

    // Starts Xvfb; false (with why()) when it cannot.
    bool start_server();
    // Starts the program with args, a private HOME and XDG_CONFIG_HOME; false when its window does not appear.
    bool start_program(const QString& program, const QStringList& args = {});
    // Sets an environment variable for the program started next.
    void set_program_env(const QString& name, const QString& value) { m_env.insert(name, value); }
    // Puts text on the X clipboard from another process, which keeps serving it.
    bool set_clipboard(const QString& text);
    // The X clipboard's text as another process reads it.
    std::optional<QString> read_clipboard();
    // Sends keys through the X server to the program's focused window (xdotool key syntax).
    bool send_keys(const QStringList& keys);
    // Types text through the X server.
    bool type_text(const QString& text);
    // Runs the default action of the first accessible node with that role and name.
    bool press(const QString& role, const QString& name);
    // Waits for an accessible node with that role and name.
    bool wait_for(const QString& role, const QString& name, int seconds);
    // Every accessible node of the program, as the accessibility bus reports it.
    std::vector<QJsonObject> nodes();
    // The first node with that role and name.
    std::optional<QJsonObject> node(const QString& role, const QString& name);
    // The size of the program's window in the X server's own pixels; {-1, -1} when it cannot be read.
    std::pair<int, int> window_size();
    // Waits until the program has ended; its exit code, or nothing when it did not end in time.
    std::optional<int> wait_for_exit(int seconds);
    // Starts the drag source (e2e_drag_source) with args; false when its window does not appear.
    bool start_drag_source(const QString& program, const QStringList& args);
    // Presses the first mouse button at from, moves the pointer to `to` in steps and releases
    // it there, as a user drags; coordinates in the X server's pixels.
    bool drag(QPoint from, QPoint to);
    // What the drag source printed once its drag ended; nothing when it did not end in time.
    std::optional<QString> drag_source_said(int seconds);

    QString home() const { return m_home.path(); }
    QString config_home() const { return m_home.path() + QStringLiteral("/config"); }
    qint64 program_pid() const { return m_program ? m_program->processId() : 0; }
    const QString& why() const { return m_why; }

private:
    // The id of the first visible window of process pid whose name matches title (a regular
    // expression), waiting up to 20 s for it to appear; nothing when none did.
    std::optional<QString> visible_window(qint64 pid, const QString& title);
    bool run_tool(const QString& tool, const QStringList& args, int seconds, QByteArray* out = nullptr);
    bool focus_program_window();
    void end(QProcess* process);

    QTemporaryDir m_home;
    QString m_display;
    QString m_window_id;
    QString m_why;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<QProcess> m_clipboard_owner;
    std::unique_ptr<QProcess> m_drag_source;
    std::vector<std::unique_ptr<QProcess>> m_pressers;
};
