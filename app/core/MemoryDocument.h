#pragma once

// The document kept in memory: what the tests read back, line by line with its format.

#include "app/core/OutputDocument.h"

#include <limits>
#include <vector>

namespace core {

struct Line {
    std::string text;
    int size = kBaseSize;
    Colour colour = Colour::Default;
    std::vector<Span> secrets{};

    bool operator==(const Line&) const = default;
};

class MemoryDocument final : public OutputDocument {
public:
    // capacity counts characters with one per line break, as the pane does; unbounded by default.
    explicit MemoryDocument(std::size_t capacity = std::numeric_limits<std::size_t>::max());

    void clear() override;
    void appendText(std::string_view text) override;

    const std::vector<Line>& lines() const { return m_lines; }
    const std::vector<Origin>& origins() const { return m_origins; } // one per line
    std::size_t characterCount() const { return m_used; }

protected:
    void writeLine(std::string_view text, Secrets secrets) override;

private:
    void reserveRoom(std::size_t more) const;

    std::size_t m_capacity;
    std::size_t m_used = 0;
    std::string m_open;
    std::vector<Line> m_lines;
    std::vector<Origin> m_origins;
};

} // namespace core
