#include "documents/html_text.h"

#include "core/ascii_case.h"
#include "documents/charset_text.h"
#include "documents/mailto_link.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Text is handed on in pieces of about this size.
constexpr std::size_t k_piece = std::size_t{64} << 10;
// A <meta> naming the charset stands within the first bytes of a page.
constexpr std::size_t k_charset_window = 4096;
// gumbo's work for each element grows with the elements open around it, so a page of elements
// nested a hundred thousand deep takes it many seconds and one of millions hours: a page is
// parsed only up to where it is nested deeper than this, and its rest goes on as its bytes.
constexpr int k_max_nesting = 4096;

std::size_t ifind(std::string_view s, std::string_view what) noexcept {
    for (std::size_t i = 0; i + what.size() <= s.size(); ++i) {
        if (istarts_with(s.substr(i), what)) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Every block gumbo asks for, so that the whole tree is let go at once: gumbo's own freeing
// walks the tree by recursion, which a page of a million nested <div> would take past the end
// of a thread's stack.
class gumbo_arena {
public:
    gumbo_arena() noexcept { m_head.prev = m_head.next = &m_head; }
    ~gumbo_arena() {
        for (block* b = m_head.next; b != &m_head;) {
            block* next = b->next;
            std::free(b);
            b = next;
        }
    }
    gumbo_arena(const gumbo_arena&) = delete;
    gumbo_arena& operator=(const gumbo_arena&) = delete;

    static void* allocate(void* self, size_t size) {
        auto* arena = static_cast<gumbo_arena*>(self);
        auto* b = static_cast<block*>(std::malloc(sizeof(block) + size));
        if (b == nullptr) {
            std::abort(); // gumbo cannot go on without its memory
        }
        b->next = arena->m_head.next;
        b->prev = &arena->m_head;
        b->next->prev = b;
        arena->m_head.next = b;
        return b + 1;
    }
    static void deallocate(void*, void* pointer) {
        if (pointer == nullptr) {
            return;
        }
        block* b = static_cast<block*>(pointer) - 1;
        b->prev->next = b->next;
        b->next->prev = b->prev;
        std::free(b);
    }

private:
    struct alignas(std::max_align_t) block {
        block* prev;
        block* next;
    };
    block m_head;
};

// Elements inside a line of text: a word they cut through stays whole.
bool is_inline(GumboTag tag) noexcept {
    static constexpr GumboTag inline_tags[] = {
        GUMBO_TAG_A,      GUMBO_TAG_ABBR,   GUMBO_TAG_ACRONYM, GUMBO_TAG_B,    GUMBO_TAG_BDI,   GUMBO_TAG_BDO,
        GUMBO_TAG_BIG,    GUMBO_TAG_BLINK,  GUMBO_TAG_CITE,    GUMBO_TAG_CODE, GUMBO_TAG_DATA,  GUMBO_TAG_DEL,
        GUMBO_TAG_DFN,    GUMBO_TAG_EM,     GUMBO_TAG_FONT,    GUMBO_TAG_I,    GUMBO_TAG_IMG,   GUMBO_TAG_INS,
        GUMBO_TAG_KBD,    GUMBO_TAG_LABEL,  GUMBO_TAG_MARK,    GUMBO_TAG_NOBR, GUMBO_TAG_Q,     GUMBO_TAG_RP,
        GUMBO_TAG_RT,     GUMBO_TAG_RUBY,   GUMBO_TAG_S,       GUMBO_TAG_SAMP, GUMBO_TAG_SMALL, GUMBO_TAG_SPAN,
        GUMBO_TAG_STRIKE, GUMBO_TAG_STRONG, GUMBO_TAG_SUB,     GUMBO_TAG_SUP,  GUMBO_TAG_TIME,  GUMBO_TAG_TT,
        GUMBO_TAG_U,      GUMBO_TAG_VAR,    GUMBO_TAG_WBR};
    return std::find(std::begin(inline_tags), std::end(inline_tags), tag) != std::end(inline_tags);
}

// The text of a parsed page, walked without recursion.
class html_text_walk {
public:
    explicit html_text_walk(text_sink& out) : m_out(out) {}

    bool run(const GumboNode* root) {
        std::vector<std::pair<const GumboNode*, unsigned>> stack; // a node, and its next child
        stack.emplace_back(root, 0);
        while (!stack.empty() && m_going) {
            auto& [node, next] = stack.back();
            const GumboVector* children = child_list(node);
            if (next == 0 && !enter(node)) {
                stack.pop_back();
                continue;
            }
            if (children != nullptr && next < children->length) {
                const auto* child = static_cast<const GumboNode*>(children->data[next++]);
                stack.emplace_back(child, 0);
                continue;
            }
            leave(node);
            stack.pop_back();
        }
        line_break();
        return send();
    }

private:
    static const GumboVector* child_list(const GumboNode* node) noexcept {
        switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            return &node->v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &node->v.element.children;
        default:
            return nullptr;
        }
    }

    // Takes in what a node says before its children; false when they are not text.
    bool enter(const GumboNode* node) {
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            m_text += node->v.text.text;
            m_line_has_text = true;
            send_if_full();
            return false;
        case GUMBO_NODE_COMMENT:
            return false;
        case GUMBO_NODE_DOCUMENT:
            return true;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        }
        const GumboElement& e = node->v.element;
        if (e.tag == GUMBO_TAG_SCRIPT || e.tag == GUMBO_TAG_STYLE) {
            return false;
        }
        if (e.tag == GUMBO_TAG_A || e.tag == GUMBO_TAG_AREA || e.tag == GUMBO_TAG_LINK) {
            if (const GumboAttribute* href = gumbo_get_attribute(&e.attributes, "href")) {
                std::string_view target = href->value;
                while (!target.empty() && (target.front() == ' ' || target.front() == '\t' || target.front() == '\n')) {
                    target.remove_prefix(1);
                }
                if (istarts_with(target, "mailto:")) {
                    m_links += mailto_addresses(target.substr(7));
                }
            }
        }
        if (!is_inline(e.tag)) {
            line_break();
        }
        return true;
    }

    void leave(const GumboNode* node) {
        if ((node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) &&
            !is_inline(node->v.element.tag)) {
            line_break();
        }
    }

    // Ends the line at hand; the links found in it follow, each on a line of its own, so that
    // they did not cut the text they were found in.
    void line_break() {
        if (m_line_has_text) {
            m_text.push_back('\n');
            m_line_has_text = false;
        }
        m_text += m_links;
        m_links.clear();
        send_if_full();
    }

    void send_if_full() {
        if (m_text.size() >= k_piece) {
            send();
        }
    }

    bool send() {
        if (m_going && !m_text.empty()) {
            m_going = m_out.text(m_text);
        }
        m_text.clear();
        return m_going;
    }

    text_sink& m_out;
    bool m_going = true;
    bool m_line_has_text = false;
    std::string m_text;
    std::string m_links; // addresses of the links of the line at hand, each with its line break
};

// The charset a page's <meta> names in its first bytes; empty when none.
std::string declared_charset(std::string_view page) {
    page = page.substr(0, k_charset_window);
    std::size_t at = ifind(page, "charset=");
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view rest = page.substr(at + 8);
    while (!rest.empty() && (rest.front() == '"' || rest.front() == '\'' || rest.front() == ' ')) {
        rest.remove_prefix(1);
    }
    std::size_t n = 0;
    while (n < rest.size() && n < 40 &&
           ((rest[n] >= 'a' && rest[n] <= 'z') || (rest[n] >= 'A' && rest[n] <= 'Z') ||
            (rest[n] >= '0' && rest[n] <= '9') || rest[n] == '-' || rest[n] == '_' || rest[n] == '.' ||
            rest[n] == ':')) {
        ++n;
    }
    return std::string(rest.substr(0, n));
}

// Elements that hold nothing, or whose end the parser implies: they never nest deep.
bool nests(std::string_view name) noexcept {
    static constexpr std::string_view flat[] = {
        "area", "base",   "body",  "br", "caption", "col",  "colgroup", "dd",     "dt",    "embed", "head", "hr",
        "html", "img",    "input", "li", "link",    "meta", "optgroup", "option", "p",     "param", "rb",   "rp",
        "rt",   "source", "tbody", "td", "tfoot",   "th",   "thead",    "tr",     "track", "wbr"};
    return std::find(std::begin(flat), std::end(flat), name) == std::end(flat);
}

// Reads the name of the tag that starts at i of page into name, lower-cased and cut at 16
// characters (no name a nest is counted by is longer); where the name ends.
std::size_t read_tag_name(std::string_view page, std::size_t i, std::string& name) {
    name.clear();
    while (i < page.size() && name.size() < 16 &&
           ((page[i] >= 'a' && page[i] <= 'z') || (page[i] >= 'A' && page[i] <= 'Z') ||
            (page[i] >= '0' && page[i] <= '9'))) {
        name.push_back(lower_ascii(page[i++]));
    }
    return i;
}

// Where page is first nested deeper than k_max_nesting elements, as counted from its tags
// alone (scripts, styles and comments passed over); npos when it never is.
std::size_t too_deep_at(std::string_view page) {
    int depth = 0;
    std::string name;
    for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
        if (page.substr(at, 4) == "<!--") {
            at = page.find("-->", at + 4);
            if (at == std::string_view::npos) {
                break;
            }
            continue;
        }
        const bool end = at + 1 < page.size() && page[at + 1] == '/';
        const std::size_t i = read_tag_name(page, at + (end ? 2 : 1), name);
        if (name.empty() || !nests(name)) {
            continue;
        }
        if (end) {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (name == "script" || name == "style") {
            const std::size_t close = ifind(page.substr(i), "</" + name);
            if (close == std::string_view::npos) {
                break;
            }
            at = i + close;
            continue;
        }
        const std::size_t gt = page.find('>', i);
        if (gt != std::string_view::npos && page[gt - 1] == '/') {
            continue; // <x/> opens nothing
        }
        if (++depth > k_max_nesting) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Reads the first cap bytes of in into bytes, whatever its chunks, and what came with them
// beyond cap into over; true when in ended within cap.
bool hold(byte_source& in, std::size_t cap, std::string& bytes, std::string& over) {
    while (bytes.size() < cap) {
        const std::optional<std::string_view> chunk = in.next();
        if (!chunk || chunk->empty()) {
            return true;
        }
        const std::size_t room = cap - bytes.size();
        bytes.append(chunk->substr(0, room));
        if (chunk->size() > room) {
            over.assign(chunk->substr(room));
        }
    }
    return false;
}

} // namespace

bool looks_like_html(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        head.remove_prefix(3);
    }
    // A few comments and declarations may stand before the page itself.
    for (int step = 0; step < 8; ++step) {
        const std::size_t start = head.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) {
            return false;
        }
        head.remove_prefix(start);
        const std::string_view close = head.substr(0, 4) == "<!--" ? "-->" : head.substr(0, 2) == "<?" ? "?>" : "";
        if (close.empty()) {
            break;
        }
        const std::size_t end = head.find(close);
        if (end == std::string_view::npos) {
            return false;
        }
        head.remove_prefix(end + close.size());
    }
    const auto tag = [&](std::string_view name) {
        return istarts_with(head, name) && head.size() > name.size() &&
               (head[name.size()] == '>' || head[name.size()] == ' ' || head[name.size()] == '\t' ||
                head[name.size()] == '\r' || head[name.size()] == '\n');
    };
    return tag("<!doctype html") || tag("<html") || tag("<head") || tag("<body");
}

namespace {

// Parses page, UTF-8, and hands the text a person sees in it to out; false when out asked to end.
bool parse_and_walk(std::string_view page, text_sink& out) {
    gumbo_arena arena;
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &gumbo_arena::allocate;
    options.deallocator = &gumbo_arena::deallocate;
    options.userdata = &arena;
    options.max_errors = 0; // its parse errors are of no use here, and cost memory
    const GumboOutput* parsed = gumbo_parse_with_options(&options, page.data(), page.size());
    html_text_walk walk(out);
    // No gumbo_destroy_output: the arena lets the whole tree go.
    return walk.run(parsed->document);
}

} // namespace

bool read_html_text(byte_source& in, text_sink& out, const reading_limits& limits, std::string_view charset) {
    std::string page;
    std::string over;
    const bool whole = hold(in, limits.max_html_bytes, page, over);
    const std::string named = charset.empty() ? declared_charset(page) : std::string(charset);
    charset_decoder decoder(named);
    if (!decoder.passes_through()) {
        std::string utf8;
        decoder.decode(page, utf8);
        decoder.finish(utf8);
        page.swap(utf8);
    }
    // What lies past too deep a nest is handed on as bytes after the text of the rest.
    std::string beyond;
    if (const std::size_t cut = too_deep_at(page); cut != std::string::npos) {
        beyond = page.substr(cut);
        page.resize(cut);
    }
    const bool going = parse_and_walk(page, out);
    std::string().swap(page);
    if (!going || (!beyond.empty() && !(out.text("\n") && out.text(beyond)))) {
        return false;
    }
    if (!whole) {
        // Past what is parsed, the page goes on as its bytes, whatever their charset.
        return out.text("\n") && (over.empty() || out.text(over)) && pass_on(in, out);
    }
    return true;
}
