#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The addresses of one scan, stored back to back in one buffer so that a scan
// allocates nothing per address. The plain scan's addresses are ASCII, so 8-bit storage
// holds them exactly whatever the text they came from; the rules' are UTF-8.
class email_batch {
public:
    void push(std::string_view address) {
        m_data.append(address);
        m_ends.push_back(m_data.size());
    }
    // Appends head and tail joined as one address (the two halves of an address split across two buffers).
    void push(std::string_view head, std::string_view tail) {
        m_data.append(head);
        m_data.append(tail);
        m_ends.push_back(m_data.size());
    }
    // Appends the three pieces joined as one address (a local part, "@" and a domain).
    void push(std::string_view a, std::string_view b, std::string_view c) {
        m_data.append(a);
        m_data.append(b);
        m_data.append(c);
        m_ends.push_back(m_data.size());
    }
    // Appends a 16-bit address; it holds only ASCII, so each unit narrows to one byte exactly.
    void push_narrow(std::u16string_view address) {
        const std::size_t begin = m_data.size();
        m_data.resize(begin + address.size());
        for (std::size_t i = 0; i < address.size(); ++i) {
            m_data[begin + i] = static_cast<char>(address[i]);
        }
        m_ends.push_back(m_data.size());
    }
    // Appends every address of other, in its order.
    void append(const email_batch& other) {
        const std::size_t base = m_data.size();
        m_data.append(other.m_data);
        m_ends.reserve(m_ends.size() + other.m_ends.size());
        for (const std::size_t end : other.m_ends) {
            m_ends.push_back(base + end);
        }
    }
    void reserve(std::size_t addresses, std::size_t bytes) {
        m_ends.reserve(addresses);
        m_data.reserve(bytes);
    }
    void clear() noexcept {
        m_data.clear();
        m_ends.clear();
    }
    // Keeps the first count addresses and drops the rest; a count beyond size() keeps all.
    void truncate(std::size_t count) noexcept {
        assert(count <= size());
        if (count >= size()) {
            return;
        }
        m_data.resize(count == 0 ? 0 : m_ends[count - 1]);
        m_ends.resize(count);
    }
    std::size_t size() const noexcept { return m_ends.size(); }
    // The bytes the addresses and their ends take.
    std::size_t bytes() const noexcept { return m_data.size() + m_ends.size() * sizeof(std::size_t); }
    bool empty() const noexcept { return m_ends.empty(); }
    std::string_view operator[](std::size_t i) const noexcept {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_data).substr(begin, m_ends[i] - begin);
    }

private:
    std::string m_data;
    std::vector<std::size_t> m_ends; // m_ends[i] is one past the end of address i in m_data
};
