#pragma once

// The secrets the built-in street tables write have fixed forms: a thief's level, the young
// couple's two thieves, an evil cleric's god and level, a person who is in fact dead. A list
// whose data another program dropped (a word processor saving the game master's file again)
// comes back as plain lines, and its players' copy would show them all; so in such lines the
// forms are looked for and marked secret again exactly as the rollers marked them, the blank
// before a thief or a cleric included. A secret of a table of one's own has no such form and
// cannot be found again.

#include "app/core/Paragraphs.h"
#include "app/core/Secrets.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace core {

// The gods an innocent bystander may secretly serve, as the evil cleric's roller names them.
inline constexpr std::array<std::string_view, 10> kEvilGods{"Auril", "Bane", "Beshaba", "Cyric",  "Xvim",
                                                            "Malar", "Mask", "Shar",    "Talona", "Talos"};

// The secrets of those forms in one line's UTF-8 text, sorted and apart, as markSecret keeps
// them; found is increased by how many forms there were (two that touch make one span).
std::vector<Span> builtInSecrets(std::string_view text, std::size_t& found);

struct FoundSecrets {
    struct Line {
        std::size_t paragraph;     // its index in the list
        std::vector<Span> secrets; // into the paragraph's UTF-8 text
    };
    std::vector<Line> lines; // only the paragraphs with secrets, in order: a long list of plain
                             // lines has few
    std::size_t count = 0;   // the forms found in all of them
};

// The same for every paragraph of a list read without its data.
FoundSecrets builtInSecrets(const std::vector<Paragraph>& paragraphs);

} // namespace core
