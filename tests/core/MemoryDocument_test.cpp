/*
 * Checks how an in-memory document gathers text into lines. A finished line carries the size and
 * colour set before it was appended, text added in pieces joins the line still open, and clearing
 * resets both text and format. With a capacity, an append that goes beyond it throws.
 */
#include "app/core/Error.h"
#include "app/core/MemoryDocument.h"

#include "PrintLine.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(MemoryDocument, LinesKeepTheFormatTheyWereAppendedWith)
{
    MemoryDocument doc;
    EXPECT_TRUE(doc.lines().empty());
    EXPECT_EQ(doc.currentSize(), 10);
    EXPECT_EQ(doc.currentColour(), Colour::Default);

    // The change is relative: 10 + 4 gives 14 for the heading, and -4 brings 10 back.
    doc.changeSize(+4);
    doc.appendLine("Heading");
    doc.changeSize(-4);
    doc.setColour(Colour::Red);
    doc.appendLine("Special");
    doc.appendLine("");
    doc.setColour(Colour::Black);
    doc.appendText("1   ");
    doc.appendText("2   ");
    doc.appendLine("end");

    const std::vector<Line> expected = {
        {"Heading", 14, Colour::Default},
        {"Special", 10, Colour::Red},
        {"", 10, Colour::Red},
        {"1   2   end", 10, Colour::Black},
    };
    EXPECT_EQ(doc.lines(), expected);
    EXPECT_EQ(doc.currentSize(), 10);
}

TEST(MemoryDocument, ClearAlsoPutsTheFormatBack)
{
    MemoryDocument doc;
    doc.changeSize(+2);
    doc.setColour(Colour::Blue);
    doc.appendText("half a line");
    // The open half line has to go too, or the next line would read "half a lineafter".
    doc.clear();
    doc.appendLine("after");
    EXPECT_EQ(doc.lines(), (std::vector<Line>{{"after", 10, Colour::Default}}));
}

TEST(MemoryDocument, AnAppendPastTheCapacityFailsAndKeepsWhatCameBefore)
{
    MemoryDocument doc(10); // "abcd\n" and "efgh\n" fill it exactly
    doc.appendLine("abcd");
    doc.appendLine("efgh");
    try {
        // An empty line still costs its break: 10 + 1 is past the limit of 10.
        doc.appendLine("");
        FAIL() << "no capacity error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "The list is too long for the output pane, which holds at most 10 characters");
    }
    EXPECT_EQ(doc.lines().size(), 2u);
    EXPECT_EQ(doc.characterCount(), 10u);

    MemoryDocument streamed(8);
    // Seven characters and the break they will need make 8, so this append fits.
    streamed.appendText("1234567");
    EXPECT_THROW(streamed.appendText("8"), Error); // its line break would not fit
    EXPECT_TRUE(streamed.lines().empty());
    EXPECT_EQ(capacityMessage(5000000),
              "The list is too long for the output pane, which holds at most 5,000,000 characters");
}

} // namespace
} // namespace core
