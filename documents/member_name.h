#pragma once

#include "pipeline/document_reader.h"

#include <cstddef>
#include <string>
#include <string_view>

// Member names come from the file being read: a person sees them, and the run keeps them on
// one line, so they are made safe before any sink is told of one.

// Bytes of a member name kept at most, over every level of a nest: a path in an archive is
// rarely a tenth of it, and a hostile one must not grow the list a run keeps.
constexpr std::size_t k_max_member_name = 1024;

// raw as a member name: each control byte (below 0x20, and 0x7F) and each byte that is no part
// of valid UTF-8 becomes '?', and the name is cut at a character's end to at most
// k_max_member_name bytes.
std::string member_name(std::string_view raw);

// The name of member inner of the member outer of a nest, "outer!inner"; outer alone when
// inner is "" (the outer member's own text again), inner alone when outer is "".
std::string joined_member_name(std::string_view outer, std::string_view inner);

// What a container read as a member of another hands its text and member names to: the text
// goes on to out as it is, and each member name behind the outer member's own.
class member_prefix_sink final : public text_sink {
public:
    member_prefix_sink(text_sink& out, std::string_view outer) : m_out(out), m_outer(outer) {}
    bool text(std::string_view piece) override { return m_out.text(piece); }
    void member(std::string_view path) override { m_out.member(joined_member_name(m_outer, path)); }

private:
    text_sink& m_out;
    std::string m_outer;
};
