/*
 * Edits one set of address rules through check boxes and a text box. The constructor builds the
 * controls, names them, connects the buttons, sets the tab order and the opening size, and last
 * fills the controls from the settings store. k_checks ties a check box to a bool of address_rules
 * by index, so form_load() and shown_rules() run the same loop in opposite directions. Apply and
 * OK both read the controls through shown_rules(); Apply passes the result to a callback, while OK
 * stores it, puts it in force and closes the dialog.
 */
#include "ui/address_rules_form/address_rules_form.h"

#include "services/rules_settings.h"
#include "services/settings_store.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// One rule's check box: its flag, control name, caption and accessible name, in the order shown.
struct rule_check {
    // A pointer to member, so r.*flag reads or writes the rule of this row in whichever
    // address_rules object r is. The row's index in k_checks is also its index in m_checks and in
    // m_layout.checks, so a new rule needs all three arrays to grow together.
    bool address_rules::*flag;
    const char* name;
    const char* caption;
    const char* accessible;
};

// Captions and accessible names are translated where they are shown (tr()).
constexpr std::array<rule_check, 6> k_checks{{
    {&address_rules::modern_local_parts, "chk_plus",
     QT_TRANSLATE_NOOP("address_rules_form", "&Modern user parts (keep + ' = as in mkt+promo@company.com)"),
     QT_TRANSLATE_NOOP("address_rules_form", "Modern user parts")},
    {&address_rules::international, "chk_international",
     QT_TRANSLATE_NOOP("address_rules_form", "&International addresses (letters beyond ASCII)"),
     QT_TRANSLATE_NOOP("address_rules_form", "International addresses")},
    {&address_rules::real_domains, "chk_real_domains",
     QT_TRANSLATE_NOOP("address_rules_form", "&Real domains only (a public suffix, no a@b or logo@2x.png)"),
     QT_TRANSLATE_NOOP("address_rules_form", "Real domains only")},
    {&address_rules::trim, "chk_trim",
     QT_TRANSLATE_NOOP("address_rules_form", "&Trim dots and hyphens that end an address"),
     QT_TRANSLATE_NOOP("address_rules_form", "Trim")},
    {&address_rules::ignore_case, "chk_ignore_case",
     QT_TRANSLATE_NOOP("address_rules_form", "Ignore letter &case in the user part too"),
     QT_TRANSLATE_NOOP("address_rules_form", "Ignore letter case")},
    {&address_rules::written_out, "chk_written_out",
     QT_TRANSLATE_NOOP("address_rules_form", "&Written-out forms ([at], (at), \" at \" ... dot, &&#64;)"),
     QT_TRANSLATE_NOOP("address_rules_form", "Written-out forms")},
}};

} // namespace

address_rules_form::address_rules_form(settings_store& settings, apply_now_fn apply_now, QWidget* owner)
    : dialog_frame(owner), m_settings(settings), m_apply_now(std::move(apply_now)) {
    // Goes first: the steps after it dereference the control pointers that it sets.
    create_controls();
    set_names();
    wire();
    lay_out();
    form_load();
}

// The controls were made with this dialog as parent, so Qt deletes them with it.
address_rules_form::~address_rules_form() = default;

void address_rules_form::create_controls() {
    setWindowTitle(tr("Address Rules"));
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        // tr() searches the context address_rules_form, which is the one the QT_TRANSLATE_NOOP
        // marks name. With another context there the captions would stay untranslated.
        m_checks[i] = new QCheckBox(tr(k_checks[i].caption), this);
    }
    m_caption = new QLabel(tr("&Exclusions, one pattern a line (noreply@*, *@example.com):"), this);
    m_tex = new QPlainTextEdit(this);
    m_tex->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the Apply button instead of putting a tab character into a pattern.
    m_tex->setTabChangesFocus(true);
    // Lets the mnemonic in the caption, Alt+E, move the focus to the text box, as a label cannot
    // take it itself.
    m_caption->setBuddy(m_tex);
    m_capply = new QPushButton(tr("&Apply to the List Now"), this);
    m_cbo = new QPushButton(tr("&OK"), this);
    m_cbc = new QPushButton(tr("&Cancel"), this);
    for (QPushButton* button : {m_capply, m_cbo, m_cbc}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed on a
        // check box would then click one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void address_rules_form::set_names() {
    setObjectName(QStringLiteral("address_rules_form"));
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        m_checks[i]->setObjectName(QLatin1String(k_checks[i].name));
        m_checks[i]->setAccessibleName(tr(k_checks[i].accessible));
    }
    m_caption->setObjectName(QStringLiteral("caption"));
    m_tex->setObjectName(QStringLiteral("tex"));
    m_tex->setAccessibleName(tr("Exclusions"));
    m_capply->setObjectName(QStringLiteral("capply"));
    m_capply->setAccessibleName(tr("Apply to the List Now"));
    m_cbo->setObjectName(QStringLiteral("cbo"));
    m_cbo->setAccessibleName(tr("OK"));
    m_cbc->setObjectName(QStringLiteral("cbc"));
    m_cbc->setAccessibleName(tr("Cancel"));
}

void address_rules_form::wire() {
    connect(m_capply, &QPushButton::clicked, this, &address_rules_form::capply_click);
    connect(m_cbo, &QPushButton::clicked, this, &address_rules_form::cbo_click);
    connect(m_cbc, &QPushButton::clicked, this, &address_rules_form::cbc_click);
}

void address_rules_form::lay_out() {
    // Links neighbours pairwise: check box 0 to 1, 1 to 2, and so on through the exclusions to
    // Cancel. The casts give the braced list a single element type.
    QWidget* previous = m_checks[0];
    for (QWidget* next :
         {static_cast<QWidget*>(m_checks[1]), static_cast<QWidget*>(m_checks[2]), static_cast<QWidget*>(m_checks[3]),
          static_cast<QWidget*>(m_checks[4]), static_cast<QWidget*>(m_checks[5]), static_cast<QWidget*>(m_tex),
          static_cast<QWidget*>(m_capply), static_cast<QWidget*>(m_cbo), static_cast<QWidget*>(m_cbc)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    m_checks[0]->setFocus();
    open_at(k_rules_inner);
}

void address_rules_form::form_load() {
    const address_rules r = load_address_rules(m_settings);
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        m_checks[i]->setChecked(r.*k_checks[i].flag);
    }
    m_tex->setPlainText(exclusions_text(r));
}

// Starts from a default address_rules and overwrites the six flags and the exclusions, so a field
// without a control here would come back with its default, not with its stored value.
address_rules address_rules_form::shown_rules() const {
    address_rules r;
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        r.*k_checks[i].flag = m_checks[i]->isChecked();
    }
    const QByteArray text = m_tex->toPlainText().toUtf8();
    // The view borrows the bytes of text, which is why the UTF-8 copy is a named local that
    // outlives the call. The size counts bytes, not characters: "é" counts as 2.
    r.exclusions = rules::parse_exclusions(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    return r;
}

void address_rules_form::capply_click() {
    // Calling an empty std::function throws, so without a callback the click does nothing. With
    // one, the dialog stays open and the settings are not written.
    if (m_apply_now) {
        m_apply_now(shown_rules());
    }
}

void address_rules_form::cbo_click() {
    // Read once, so that the stored rules and those put in force are the same value.
    const address_rules r = shown_rules();
    // A store that cannot be written still leaves the rules in force for this session.
    store_address_rules(m_settings, r);
    set_address_rules(r);
    accept();
}

void address_rules_form::cbc_click() {
    // An Apply made earlier is not undone, since its callback has already run.
    reject();
}

void address_rules_form::form_resize() {
    // The last layout goes in and the new one replaces it, so a measure that resize_rules() leaves
    // alone keeps its former value.
    m_layout = resize_rules(m_layout, to_twips(width()), to_twips(height()));
    for (std::size_t i = 0; i < m_checks.size(); ++i) {
        place(m_checks[i], m_layout.checks[i]);
    }
    place(m_caption, m_layout.caption);
    place(m_tex, m_layout.tex);
    place(m_capply, m_layout.capply);
    place(m_cbo, m_layout.cbo);
    place(m_cbc, m_layout.cbc);
}
