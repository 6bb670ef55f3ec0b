#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Makes the raw bytes of an XML part ready for QXmlStreamReader. In a part in UTF-8 (declared
// so, or by default), it
//  - repairs bytes that are no UTF-8, each to U+FFFD as a viewer shows it: Qt's reader drops
//    everything it was last handed, text before the fault included, at such a byte, and a
//    stray one would end the part there;
//  - follows the bytes closely enough to know where character data runs, and cuts long text
//    nodes there (between two bytes of which the first is ASCII, outside a reference).
// A DOCTYPE with an internal subset turns the cuts off: its declarations are not worth
// following. Parts in UTF-16 or UTF-32, or declared in another encoding, pass as they are.
class xml_prelexer {
public:
    // Bytes of character data with no markup between them after which the stream gets a
    // processing instruction put in, which cuts the text node in two without changing the
    // text: QXmlStreamReader holds a text node whole until its end, as a QString of twice its
    // size.
    static constexpr std::size_t k_split_after = std::size_t{1} << 16;
    // The instruction put in; its target names nothing, and instructions are never text.
    static constexpr std::string_view k_cut = "<?ozra-cut?>";

    // Appends what chunk becomes to out.
    void take(std::string_view chunk, std::string& out);

    // Appends what the end of the bytes becomes: a character cut short is a U+FFFD too.
    void finish(std::string& out);

    // True when the bytes so far end inside character data, which the reader only reports
    // once markup follows; after k_cut it reports it.
    bool ends_in_text() const noexcept {
        return m_encoding == encoding::utf8 && m_cuts && m_state == state::content && !m_in_reference;
    }

private:
    enum class state { content, open, tag, bang, bang_dash, comment, cdata, instruction, declaration };
    enum class encoding { unknown, utf8, other };

    void learn_encoding(unsigned char c);
    static encoding declared_encoding(std::string_view declaration);
    void decide(encoding e);
    void repair(unsigned char c, std::string& out);
    void begin_sequence(unsigned char lead, std::string& out);
    void begin(unsigned char lead, std::size_t need, unsigned char low, unsigned char high);
    void replacement(std::string& out);
    void pass(unsigned char c, std::string& out);
    void step(unsigned char c);
    void step_content(unsigned char c);
    void step_open(unsigned char c);
    void step_quoted(unsigned char c);
    void step_bang(unsigned char c);
    void step_bang_dash(unsigned char c);
    void step_closing(unsigned char c, unsigned char repeated);

    encoding m_encoding = encoding::unknown;
    std::string m_head; // the first bytes, until they show the encoding
    // The UTF-8 sequence being checked: its bytes so far, how many more it needs, and the
    // range of the next one.
    std::array<unsigned char, 4> m_sequence{};
    std::size_t m_have = 0;
    std::size_t m_need = 0;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
    // Where the bytes are in the markup.
    state m_state = state::content;
    std::size_t m_run = 0; // bytes of character data since markup or the last cut
    std::size_t m_matched = 0;
    unsigned char m_quote = 0;
    unsigned char m_prev = 0;
    bool m_in_reference = false;
    bool m_cuts = true;
};
