// The Address Rules dialog through the main window: each rule ticked and a clipboard harvest
// after OK, the rules remembered for the next start, Cancel, and Apply to the List Now.

#include "core/address_list.h"
#include "core/address_rules.h"
#include "tests/support/main_form_fixture.h"
#include "ui/address_rules_form/address_rules_form.h"

#include "tests/support/temp_tree.h"
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

using strings = std::vector<std::string>;

// A list holding just one empty string counts as empty here, so a row that expects no address can
// compare with strings{}.
strings listed() {
    return g_emails.size() == 1 && g_emails[0].empty() ? strings{} : g_emails;
}

// names() pairs these with its accessible names by index, so both lists must keep the same order.
const QStringList k_check_names{"chk_plus", "chk_international", "chk_real_domains",
                                "chk_trim", "chk_ignore_case",   "chk_written_out"};

// A dialog action: tick the named boxes, write the exclusions, then click the named button.
std::function<void(QDialog&)> fill(QStringList ticks, QString exclusions, QString button) {
    // The values are captured by copy, since the dialog runs this after fill has returned. Boxes
    // are only ever ticked, so one that opens ticked stays so. A failed QVERIFY leaves the lambda
    // before the button is clicked.
    return [ticks, exclusions, button](QDialog& d) {
        for (const QString& name : ticks) {
            QCheckBox* box = d.findChild<QCheckBox*>(name);
            QVERIFY(box != nullptr);
            box->setChecked(true);
        }
        d.findChild<QPlainTextEdit*>("tex")->setPlainText(exclusions);
        d.findChild<QPushButton*>(button)->click();
    };
}

} // namespace

// Lets Qt Test hold strings in the data columns; the macro specialises a Qt template, so it stands
// at global scope.
Q_DECLARE_METATYPE(strings)

class test_address_rules_form : public QObject {
    Q_OBJECT

private slots:
    void a_file_run_reports_what_was_left_out();
    // Qt Test runs this after each test function and data row. The rules in force and the list
    // outlive a fixture, so without it one row's rules would filter the next row's harvest.
    void cleanup() {
        set_address_rules(address_rules{});
        reset_list();
    }
    void names();
    void each_rule_through_a_harvest_data();
    void each_rule_through_a_harvest();
    void remembered_for_the_next_start();
    void cancel_changes_nothing();
    void apply_now_cleans_the_harvested_list();
};

void test_address_rules_form::names() {
    main_form_fixture f;
    const QStringList accessible{"Modern user parts",  "International addresses", "Real domains only", "Trim",
                                 "Ignore letter case", "Written-out forms"};
    // The answer is set before the trigger, which opens the dialog. It may capture locals by
    // reference because it runs while names() is still going.
    f.ui.answer_dialog([&](QDialog& d) {
        for (int i = 0; i < k_check_names.size(); ++i) {
            QCheckBox* box = d.findChild<QCheckBox*>(k_check_names[i]);
            QVERIFY2(box != nullptr, qPrintable(k_check_names[i]));
            QCOMPARE(box->accessibleName(), accessible[i]);
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(d.findChild<QPlainTextEdit*>("tex")->accessibleName(), QStringLiteral("Exclusions"));
        QCOMPARE(d.findChild<QPushButton*>("capply")->accessibleName(), QStringLiteral("Apply to the List Now"));
        d.findChild<QPushButton*>("cbc")->click();
    });
    QCOMPARE(f.command("mrules")->text(), QStringLiteral("Address Rules..."));
    f.command("mrules")->trigger();
    // Without this a dialog that never opened would skip the checks in the lambda and the test
    // would pass.
    QVERIFY(f.ui.all_answers_used());
}

void test_address_rules_form::each_rule_through_a_harvest_data() {
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QString>("exclusions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<strings>("without");
    QTest::addColumn<strings>("with");

    // With no rule the address starts after the plus sign; with the rule the whole user part is
    // kept.
    QTest::newRow("modern user parts") << QStringList{"chk_plus"} << QString() << "to mkt+promo@company.com now"
                                       << strings{"promo@company.com"} << strings{"mkt+promo@company.com"};
    // Without the rule ü cannot be part of an address, so only the letters after it are kept.
    QTest::newRow("international") << QStringList{"chk_international"} << QString() << "an Jürgen@example.de"
                                   << strings{"rgen@example.de"} << strings{"Jürgen@example.de"};
    QTest::newRow("real domains") << QStringList{"chk_real_domains"} << QString() << "a@b logo@2x.png ann@example.com"
                                  << strings{"a@b", "logo@2x.png", "ann@example.com"} << strings{"ann@example.com"};
    QTest::newRow("trim") << QStringList{"chk_trim"} << QString() << "write support@company.com."
                          << strings{"support@company.com."} << strings{"support@company.com"};
    QTest::newRow("ignore case") << QStringList{"chk_ignore_case"} << QString() << "bob@company.com BOB@Company.com"
                                 << strings{"bob@company.com", "BOB@Company.com"} << strings{"bob@company.com"};
    QTest::newRow("written-out") << QStringList{"chk_written_out"} << QString() << "mail dave at example dot com"
                                 << strings{} << strings{"dave@example.com"};
    // No box is ticked: the patterns, one a line, work alone. noreply@* takes out the first
    // address, *@example.org the third.
    QTest::newRow("exclusions") << QStringList{} << "noreply@*\n*@example.org"
                                << "noreply@shop.com ann@shop.com bob@example.org"
                                << strings{"noreply@shop.com", "ann@shop.com", "bob@example.org"}
                                << strings{"ann@shop.com"};
}

void test_address_rules_form::each_rule_through_a_harvest() {
    QFETCH(QStringList, ticks);
    QFETCH(QString, exclusions);
    QFETCH(QString, text);
    QFETCH(strings, without);
    QFETCH(strings, with);
    main_form_fixture f;
    f.harvest(text);
    QCOMPARE(listed(), without);
    // The first run's addresses must be gone before the second harvest, which would otherwise
    // merge into them.
    f.command("mn")->trigger();
    f.ui.answer_dialog(fill(ticks, exclusions, "cbo"));
    f.command("mrules")->trigger();
    QVERIFY(f.ui.all_answers_used());
    f.harvest(text);
    QCOMPARE(listed(), with);
    // The box and Copy show the list's own letters, beyond ASCII too.
    QString shown;
    for (const std::string& address : with) {
        shown += QString::fromStdString(address) + QLatin1Char('\n');
    }
    QCOMPARE(f.te(), shown);
    f.command("mc")->trigger();
    QVERIFY(f.clip.held().has_value());
    // The box ends each address with a line feed, the clipboard text with CR LF.
    QCOMPARE(*f.clip.held(), QString(shown).replace(QLatin1String("\n"), QLatin1String("\r\n")));
}

void test_address_rules_form::remembered_for_the_next_start() {
    main_form_fixture f;
    f.ui.answer_dialog(fill({"chk_trim", "chk_ignore_case"}, "noreply@*\n\n*.example.org", "cbo"));
    f.command("mrules")->trigger();
    // The next start reads the same settings file.
    set_address_rules(address_rules{});
    // The rules in force were just cleared, so those found afterwards can only come from
    // f.settings. The new window is built before the assignment destroys the old one.
    f.form = std::make_unique<main_form>(main_form_services{f.ui, f.clip, f.pump, f.settings, [] {}});
    const std::shared_ptr<const address_rules> r = current_address_rules();
    QVERIFY(r != nullptr);
    QVERIFY(r->trim && r->ignore_case);
    QVERIFY(!r->modern_local_parts && !r->international && !r->real_domains && !r->written_out);
    // The blank line between the two patterns is not kept as a pattern. The extra parentheses keep
    // the macro from splitting the braces at the comma.
    QCOMPARE(r->exclusions, (strings{"noreply@*", "*.example.org"}));
    f.ui.answer_dialog([](QDialog& d) {
        QVERIFY(d.findChild<QCheckBox*>("chk_trim")->isChecked());
        QVERIFY(!d.findChild<QCheckBox*>("chk_plus")->isChecked());
        QCOMPARE(d.findChild<QPlainTextEdit*>("tex")->toPlainText(), QStringLiteral("noreply@*\n*.example.org"));
        d.findChild<QPushButton*>("cbc")->click();
    });
    f.command("mrules")->trigger();
    QVERIFY(f.ui.all_answers_used());
}

void test_address_rules_form::cancel_changes_nothing() {
    main_form_fixture f;
    // Counted after the window is built, so that only writes made from here on would show.
    const int writes = f.settings.writes();
    // All six boxes and a pattern for everything, so rules taken over by mistake would keep a@b
    // out of the list below.
    f.ui.answer_dialog(fill(k_check_names, "*", "cbc"));
    f.command("mrules")->trigger();
    QCOMPARE(f.settings.writes(), writes);
    QVERIFY(current_address_rules() == nullptr);
    f.harvest("a@b");
    QCOMPARE(listed(), strings{"a@b"});
}

void test_address_rules_form::apply_now_cleans_the_harvested_list() {
    main_form_fixture f;
    f.harvest("a@b ann@example.com BOB@Company.com logo@2x.png bob@company.com");
    f.ui.answer_dialog([](QDialog& d) {
        d.findChild<QCheckBox*>("chk_real_domains")->setChecked(true);
        d.findChild<QCheckBox*>("chk_ignore_case")->setChecked(true);
        d.findChild<QPushButton*>("capply")->click();
        d.findChild<QPushButton*>("cbc")->click();
    });
    f.command("mrules")->trigger();
    QCOMPARE(listed(), (strings{"ann@example.com", "BOB@Company.com"}));
    QCOMPARE(f.te(), QStringLiteral("ann@example.com\nBOB@Company.com\n"));
    QCOMPARE(f.status(), QStringLiteral("3 left out by the address rules.        Total: 2"));
    // Cancel after Apply: the list stays cleaned, the rules are not in force.
    QVERIFY(current_address_rules() == nullptr);
}

// A file run's summary says what the rules left out, as a harvest from the clipboard does.
void test_address_rules_form::a_file_run_reports_what_was_left_out() {
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    temp_tree::write_file(temp_tree::temp_path(tmp) + "/page.txt", "a@b ann@example.com user@localhost");
    main_form_fixture f;
    f.ui.answer_dialog(fill({"chk_real_domains"}, QString(), "cbo"));
    f.command("mrules")->trigger();
    QVERIFY(f.ui.all_answers_used());
    f.set_sources(temp_tree::temp_path(tmp), QStringLiteral("page.txt, "), false);
    f.click_cex();
    QCOMPARE(listed(), strings{"ann@example.com"});
    // Only the end is compared, since the run's own text comes before it. a@b and user@localhost
    // are the two left out.
    QVERIFY2(f.status().endsWith(QStringLiteral("Total: 1        2 left out by the address rules.")),
             qPrintable(f.status()));
}

QTEST_MAIN(test_address_rules_form)
#include "test_address_rules_form.moc"
