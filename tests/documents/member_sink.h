#pragma once

// A sink that keeps which member each piece of text was handed over in, for the tests of the
// member names the containers give.

#include "core/module1.h"
#include "pipeline/document_reader.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class member_recording_sink final : public text_sink {
public:
    bool text(std::string_view piece) override {
        if (m_parts.empty()) {
            m_parts.emplace_back();
        }
        m_parts.back().second.append(piece);
        return true;
    }
    void member(std::string_view path) override {
        m_current.assign(path);
        if (m_parts.empty() || m_parts.back().first != path) {
            m_parts.emplace_back(std::string(path), std::string());
        }
    }

    // Each address found, in reading order, as "member: address" ("" for the file's own
    // text), then "end: " and the member the reading was in when it ended.
    std::vector<std::string> attributed() const {
        std::vector<std::string> out;
        for (const auto& [member, text] : m_parts) {
            for (const std::string& address : module1::extract_emails(text)) {
                out.push_back(member + ": " + address);
            }
        }
        out.push_back("end: " + m_current);
        return out;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_parts;
    std::string m_current;
};
