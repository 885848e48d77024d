#pragma once

// Damage of the kinds an editor or a careless hand does to a file, for the tests that feed
// damaged files to a reader: bytes changed, lost or doubled, pieces of the format where they do
// not belong, the file cut short.

#include <iterator>
#include <random>
#include <span>
#include <string>

inline std::string damaged(const std::string& good, std::mt19937& random, std::span<const std::string> pieces,
                           int mostEdits)
{
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % unsigned(mostEdits));
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = random() % text.size();
        switch (random() % 5) {
        case 0:
            text[at] = static_cast<char>(random() % 256);
            break;
        case 1:
            text.erase(at, 1 + random() % 40);
            break;
        case 2:
            text.insert(at, pieces[random() % pieces.size()]);
            break;
        case 3:
            text.insert(at, text.substr(random() % text.size(), random() % 200));
            break;
        case 4:
            text.resize(at);
            break;
        }
    }
    return text;
}
