#pragma once

#include <QStringView>

#include <array>
#include <string_view>

// What each element of a part is to the text around it, by the part's vocabulary: the tables
// that tell a paragraph from a run, a tab or a line break from text, and what is never seen
// (formulas, scripts, deleted text).

// The vocabulary of the part, from the namespace of its root element: elements are told apart
// by their local names within it, as prefixes are only a writer's choice. Excel's parts are
// Office Open XML with cells and formulas besides.
enum class vocabulary { office_open_xml, spreadsheet, open_document, markup };

// The vocabulary whose namespace is uri; markup (XHTML, SVG, anything else) when none is known.
vocabulary vocabulary_of(QStringView uri);

// What an element is to the text around it.
enum class role : unsigned char {
    block,      // the text inside it is apart from the text outside: paragraphs, cells, and
                // every element not known to be inline, so that unknown text never runs on
    inline_run, // runs of a paragraph: the text goes on across its tags
    skipped,    // its content is not seen: formulas, scripts, deleted text, binary data
    tab,        // shows as a tab
    space,      // shows as a space
    line,       // a line break
    hyphen,     // a hyphen that is text (Word's non-breaking hyphen)
    field_mark, // the begin, separator or end of a Word field: ends the field code so far
    field_code, // the code of a Word field: not seen, but its HYPERLINK "mailto:..." is a link
};

// The role of the element whose local name, in lower case (see lower_name), is name in a
// part of vocabulary v; block for a name no table knows.
role role_of(vocabulary v, std::string_view name);

// The local name in lower case ASCII, held in buffer, as role_of takes it; "" for one no
// table can hold.
std::string_view lower_name(QStringView name, std::array<char, 32>& buffer);
