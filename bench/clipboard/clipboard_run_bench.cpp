// Times a clipboard run of a large copied text through the main window: the scan,
// the merge, the append to the list box, and the first paint after it.
// With a fourth argument "rules", every address rule is on (two exclusions among them), set
// after the window has taken its own from the settings; run both ways in one go to compare.
//   QT_QPA_PLATFORM=offscreen bench_clipboard_run [megabytes] [addresses] [distinct] [rules]
#include "core/address_rules.h"
#include "pipeline/event_pump.h"
#include "services/clipboard.h"
#include "services/modal_ui.h"
#include "services/settings_store.h"
#include "ui/main_form/main_form.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStatusBar>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

class memory_clipboard final : public clipboard {
public:
    explicit memory_clipboard(QString text) : m_text(std::move(text)) {}
    bool has_text() const override { return true; }
    QString text() const override { return m_text; }
    void clear() override { m_text.clear(); }
    void set_text(const QString& text) override { m_text = text; }

private:
    QString m_text;
};

class no_settings final : public settings_store {
public:
    QString get(const QString&, const QString&, const QString& fallback) const override { return fallback; }
    bool set(const QString&, const QString&, const QString&) override { return false; }
};

class no_pump final : public event_pump {
public:
    void pump() override {}
};

// A copied page: addresses among words, each distinct one repeated, padded to the size asked.
QString make_page(qsizetype chars, int addresses, int distinct) {
    QString page;
    page.reserve(chars + 64);
    const qsizetype per_address = chars / addresses;
    const QString filler = QStringLiteral(" lorem ipsum, dolor sit amet; consectetur adipiscing elit sed do eiusmod "
                                          "tempor incididunt ut labore et dolore magna aliqua ");
    for (int i = 0; i < addresses; ++i) {
        const int n = i % distinct;
        const qsizetype start = page.size();
        page += QStringLiteral("user.%1@mail%2.example.com ").arg(n).arg(n % 977);
        // Words up to the next address, ended by a space so that none joins it.
        for (qsizetype pad = per_address - (page.size() - start); pad > 1;) {
            const qsizetype piece = std::min<qsizetype>(pad - 1, filler.size());
            page += filler.left(piece);
            page += QLatin1Char(' ');
            pad -= piece + 1;
        }
    }
    return page;
}

double seconds(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Every address rule on, as the slowest harvest a user can ask for.
void set_every_rule() {
    address_rules every;
    every.modern_local_parts = every.international = every.real_domains = every.trim = every.ignore_case =
        every.written_out = true;
    every.exclusions = {"noreply@*", "*@example.org"};
    set_address_rules(every);
    std::printf("every address rule on\n");
}

// Extract From Clipboard twice over the same text: the first run adds, the second finds repeats.
void time_the_harvests(main_form& form) {
    auto* extract = form.findChild<QAction*>(QStringLiteral("me2"));
    auto* sb = form.findChild<QStatusBar*>(QStringLiteral("sb"));
    for (const char* run : {"first run (all new)", "second run (all duplicates)"}) {
        QElapsedTimer t;
        t.start();
        extract->trigger();
        const double harvested = seconds(t);
        form.repaint();
        const double painted = seconds(t);
        std::printf("%s: harvested in %.3f s, painted again after %.3f s\n  %s\n", run, harvested, painted,
                    qPrintable(sb->currentMessage()));
    }
}

// What the user does next with a list this long: a font change, and a sort that rewrites the box.
void time_what_follows(main_form& form) {
    for (const char* item : {"mbold", "mso2"}) {
        QElapsedTimer t;
        t.start();
        form.findChild<QAction*>(QLatin1String(item))->trigger();
        form.repaint();
        std::printf("%s and paint: %.3f s\n", item, seconds(t));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const qsizetype megabytes = argc > 1 ? std::atoi(argv[1]) : 50;
    const int addresses = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int distinct = argc > 3 ? std::atoi(argv[3]) : 200000;

    memory_clipboard clip(make_page(megabytes * 1000 * 1000, addresses, distinct));
    qt_modal_ui ui;
    no_pump pump;
    no_settings settings;
    main_form form({ui, clip, pump, settings, [] {}});
    if (argc > 4 && std::string_view(argv[4]) == "rules") {
        set_every_rule();
    }
    form.show();
    QCoreApplication::processEvents();
    std::printf("clipboard text: %lld characters, %d addresses, %d distinct\n",
                static_cast<long long>(clip.text().size()), addresses, distinct);
    time_the_harvests(form);
    auto* te = form.findChild<QPlainTextEdit*>(QStringLiteral("te"));
    std::printf("list box: %lld lines\n", static_cast<long long>(te->toPlainText().count(QLatin1Char('\n'))));
    time_what_follows(form);
    return 0;
}
