#pragma once

// Dice that return given values in a given order. Each scripted draw names the n it expects,
// so a test also pins the order and the bounds of the draws; a draw the script does not
// expect fails the test at once.

#include "app/core/Dice.h"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

struct Draw {
    int n;
    int value; // what Random(n) returns, 0 to n - 1
};

// A die showing a face: d(6, 1) is Random(6) returning 0, so that Random(6) + 1 is 1.
constexpr Draw d(int sides, int face)
{
    return {sides, face - 1};
}

class UnexpectedDraw : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ScriptedDice final : public core::Dice {
public:
    ScriptedDice(std::initializer_list<Draw> script = {}) : m_script(script) {}

    void add(Draw draw) { m_script.push_back(draw); }
    void add(std::initializer_list<Draw> draws) { m_script.insert(m_script.end(), draws); }

    int Random(int n) override
    {
        const std::string where = "draw " + std::to_string(m_next + 1) + " Random(" + std::to_string(n) + ")";
        if (m_next >= m_script.size())
            throw UnexpectedDraw(where + ": the script has ended");
        const Draw draw = m_script[m_next++];
        if (draw.n != n)
            throw UnexpectedDraw(where + ": the script expects Random(" + std::to_string(draw.n) + ")");
        if (draw.value < 0 || draw.value >= n)
            throw UnexpectedDraw(where + ": scripted value " + std::to_string(draw.value) +
                                 " is out of range");
        return draw.value;
    }

    std::size_t used() const { return m_next; }
    bool finished() const { return m_next == m_script.size(); }

private:
    std::vector<Draw> m_script;
    std::size_t m_next = 0;
};
