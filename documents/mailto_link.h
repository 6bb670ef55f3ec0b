#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The addresses of a mailto: link, each followed by a line break: the part before "?" and the
// to=, cc= and bcc= fields of the query, percent-decoded; target is what follows "mailto:" and
// ends at a blank, a quote or an angle bracket, and is read up to max_link bytes. Nothing for a
// link that names no address.
std::string mailto_addresses(std::string_view target, std::size_t max_link = 4096);

// The addresses of every mailto: link in text (its "mailto:" in any case), as mailto_addresses
// gives them, appended to out.
void append_mailto_links(std::string_view text, std::string& out);

// s with its %XX escapes decoded.
std::string percent_decoded(std::string_view s);
