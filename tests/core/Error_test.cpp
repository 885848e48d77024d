#include "app/core/Error.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(ErrorReport, AddsAFullStopOnlyAfterCharactersAboveTheFullStop)
{
    const std::pair<const char*, const char*> cases[] = {
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Failed to Save Stream", "Failed to Save Stream."},
        {"Already ended.", "Already ended."},
        {"Cannot create file (locked)", "Cannot create file (locked)"},
        {"Wait!", "Wait!"},  // '!' comes before '.'
        {"path/", "path/."}, // '/' comes after '.'
        {"5", "5."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(reportText(message), shown) << message;
}

TEST(ErrorReport, OutsideTextIsShownWithItsControlCharactersEscapedAndTheRestAsItIs)
{
    const std::pair<std::string, std::string> cases[] = {
        {"dock\x1b[2J\x1b[H", "dock\\x1b[2J\\x1b[H"}, // an escape sequence that would clear the terminal
        {std::string("a\0b", 3), "a\\x00b"},          // NUL
        {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},  // tabs and line ends break a one-line report
        {"del\x7f", "del\\x7f"},
        {"csi\xC2\x9B"
         "2J nel\xC2\x85",
         "csi\\u009b2J nel\\u0085"},             // the C1 controls, as UTF-8
        {"latin-1 caf\xE9", "latin-1 caf\\xe9"}, // a byte that is not UTF-8
        {"cut \xE2\x82", "cut \\xe2\\x82"},
        {"caf\xC3\xA9 \xC2\xA0 \xE2\x82\xAC \xF0\x9F\x8E\xB2",
         "caf\xC3\xA9 \xC2\xA0 \xE2\x82\xAC \xF0\x9F\x8E\xB2"},
        {"C:\\tables\\x1b.txt", "C:\\tables\\x1b.txt"}, // backslashes stay
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(printable(text), shown) << text;
        EXPECT_EQ(printable(shown), shown) << "escaped twice: " << shown;
        EXPECT_EQ(std::string(Error("'" + text + "' is wrong").what()), "'" + shown + "' is wrong");
    }
    // The window's error box and the command line's report both show it so, full stop and all.
    EXPECT_EQ(reportText("bad name a\x1b"), "bad name a\\x1b.");
}

} // namespace
} // namespace core
