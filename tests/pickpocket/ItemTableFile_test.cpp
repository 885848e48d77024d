// Pocket item tables as text files: the built-in tables written out and read back are the same
// rows and draw the same items with the same dice; a table with uneven bands draws each row as
// often as its band says; bad files are refused with their place and a clear message, and
// random damage to a good file is refused or read, never worse.

#include "pickpocket/ItemTableFile.h"

#include "ScriptedDice.h"
#include "app/core/Dice.h"
#include "app/core/LineCharacters.h"
#include "app/core/ListData.h"
#include "app/core/MemoryDocument.h"
#include "app/core/Utf.h"
#include "pickpocket/ItemTables.h"
#include "pickpocket/PickpocketRun.h"

#include "Damage.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace pickpocket {
namespace {

// Counts the draws of the dice it passes them on from.
class CountingDice final : public core::Dice {
public:
    // Two of these with the same seed hand out the same numbers as long as they are asked the same
    // questions.
    explicit CountingDice(std::uint64_t seed) : m_dice(seed) {}
    // Counts first and passes the number on unchanged, so what is drawn is just what a plain
    // SeededDice with this seed would give.
    int Random(int n) override
    {
        ++draws;
        return m_dice.Random(n);
    }
    // Public, so that a test can compare the number of draws after each item.
    int draws = 0;

private:
    core::SeededDice m_dice;
};

TEST(ItemTableFile, TheBuiltInTablesWrittenAndReadAgainAreTheSameRowsAndDrawTheSameItems)
{
    // Writing and reading are tested as a pair: a slip in either one shows as a row that differs
    // from the built-in array.
    const auto common = parseItemTable(writeItemTable(kCommonItems), "common-items.txt");
    const auto valuables = parseItemTable(writeItemTable(kValuables), "valuables.txt");
    EXPECT_EQ(common->kind(), ItemTableKind::Common);
    EXPECT_EQ(valuables->kind(), ItemTableKind::Valuables);
    // Sizes first, as the loops below use one index for both the read rows and the built-in ones.
    ASSERT_EQ(common->common().size(), kCommonItems.size());
    ASSERT_EQ(valuables->valuables().size(), kValuables.size());
    EXPECT_TRUE(common->valuables().empty());
    for (std::size_t i = 0; i < kCommonItems.size(); ++i) {
        const CommonItem& a = common->common()[i];
        const CommonItem& b = kCommonItems[i];
        EXPECT_TRUE(a.low == b.low && a.high == b.high && a.text == b.text) << "row " << i;
    }
    for (std::size_t i = 0; i < kValuables.size(); ++i) {
        const ValuableRow& a = valuables->valuables()[i];
        const ValuableRow& b = kValuables[i];
        EXPECT_TRUE(a.low == b.low && a.high == b.high && a.kind == b.kind && a.coinKinds == b.coinKinds &&
                    a.before == b.before && a.lowest == b.lowest && a.highest == b.highest &&
                    a.after == b.after)
            << "row " << i;
    }
    // Item by item, with as many draws in the same order.
    CountingDice left(77), right(77);
    // left rolls on the built-in rows and right on the rows read from the text, both from seed 77.
    // One draw too many on either side would shift all that follows, so later items would part
    // even where the rows agree.
    std::string fromBuiltIn, fromFile;
    std::vector<core::Span> secrets;
    for (int i = 0; i < 5000; ++i) {
        subTableA(fromBuiltIn, secrets, left);
        subTableA(fromFile, secrets, right, common->common());
        ASSERT_EQ(fromFile, fromBuiltIn);
        subTableB(fromBuiltIn, secrets, left);
        subTableB(fromFile, secrets, right, valuables->valuables());
        ASSERT_EQ(fromFile, fromBuiltIn);
        // Checked in every round and not just at the end, so a failure stops at the first pair of
        // items that used a different number of draws.
        ASSERT_EQ(left.draws, right.draws);
    }
}

// The order of draws is one d100 for the row, five d6 for coins, then one for an amount if the row
// has one. The coins are rolled even for "A ring", so rows of different kinds use the dice alike
// up to there.
TEST(ItemTableFile, AValuableDrawsSixTimesAlwaysAndASeventhForItsAmount)
{
    // The rolls used below sit on the edges of the bands: 10 ends the first, 11 begins the second,
    // 51 and 100 are the two ends of the third.
    const auto table = parseItemTable("table: valuables\n"
                                      "01-10 A ring\n"
                                      "11-50 {purse 2} in a sock\n"
                                      "51-100 Bag of {amount 3-7} {{marbles}}\n",
                                      "mine.txt");
    const auto coins = {d(6, 2), d(6, 3), d(6, 4), d(6, 5), d(6, 6)}; // cp, sp, ep, gp, pp
    // A Draw such as {5, 4} is asked for 5 numbers and answers 4, counted from 0. For 3-7 that is
    // 3 + 4 = 7, and {5, 0} gives the lowest, 3.
    const struct {
        int roll;
        std::vector<Draw> more;
        const char* item;
    } cases[] = {
        {10, {}, "A ring"},
        {11, {}, "2cp and 3sp. in a sock"},
        {100, {{5, 4}}, "Bag of 7 {marbles}"},
        {51, {{5, 0}}, "Bag of 3 {marbles}"},
    };
    for (const auto& c : cases) {
        ScriptedDice dice{d(100, c.roll)};
        dice.add(coins);
        for (const Draw& draw : c.more)
            dice.add(draw);
        // Holds text beforehand to show that subTableB replaces the item and does not append to
        // it.
        std::string item = "left over";
        std::vector<core::Span> secrets;
        subTableB(item, secrets, dice, table->valuables());
        EXPECT_EQ(item, c.item) << "roll " << c.roll;
        // The item could be right with draws left unused; this shows that the whole script was
        // asked for.
        EXPECT_TRUE(dice.finished()) << "roll " << c.roll;
    }
}

// The item with its secrets in brackets: "Gold ring[ (stolen)]".
std::string marked(const std::string& item, const std::vector<core::Span>& secrets)
{
    std::string out;
    std::size_t at = 0;
    // Relies on secrets that are in order and do not overlap. For "Gold ring (stolen)" with a
    // secret from 9 to 18, the first 9 characters are copied, the next 9 go into brackets, and at
    // becomes 18, where the rest, here nothing, begins.
    for (const core::Span& secret : secrets) {
        out += item.substr(at, secret.begin - at) + '[' +
               item.substr(secret.begin, secret.end - secret.begin) + ']';
        at = secret.end;
    }
    return out + item.substr(at);
}

TEST(ItemTableFile, ASecretIsTheGameMastersPartOfAnItemDrawsNothingAndIsWrittenOutAgain)
{
    // The dice go in the order of this comment, but a purse takes its kinds as cp, sp, gp, ep, pp.
    // So {purse 3} reads the first, second and fourth roll and gives "2cp, 3sp and 5gp.", passing
    // over the 4.
    const auto coins = {d(6, 2), d(6, 3), d(6, 4), d(6, 5), d(6, 6)}; // cp, sp, ep, gp, pp
    // One blank after the word "secret" is dropped, so two are needed to keep one. Secrets that
    // are nested or touch come out as a single span, as in "A[bc]", and an empty one leaves no
    // span. For 100-600 there are 501 numbers, and a draw of 4 gives 100 + 4 = 104.
    const struct {
        const char* row;
        std::vector<Draw> more;
        const char* item;
    } cases[] = {
        {"Gold ring{secret  (stolen from the Duke)}", {}, "Gold ring[ (stolen from the Duke)]"},
        {"Gem worth {amount 100-600} gp.{secret  Cursed.}", {{501, 4}}, "Gem worth 104 gp.[ Cursed.]"},
        {"Bag of {secret {amount 3-7} stolen} marbles", {{5, 0}}, "Bag of [3 stolen] marbles"},
        {"{secret Forged }{purse 2}", {}, "[Forged ]2cp and 3sp."},
        {"{purse 3}{secret  from the {{Duke}}'s purse}", {}, "2cp, 3sp and 5gp.[ from the {Duke}'s purse]"},
        {"{  SECRET a {secret b} c}{amount 1-6}{secret d}", {{6, 5}}, "[a b c]6[d]"},
        {"A{secret b}{secret c}", {}, "A[bc]"},
        {"A{secret }b", {}, "Ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // After a row with a secret of its own, which stays its own.
        const auto table = parseItemTable(
            std::string("table: valuables\n01-49 Ring{secret  (a fake)} and more\n50-100 ") + c.row + "\n",
            "mine.txt");
        // Written out, the rows read as the same rows again.
        const auto again = parseItemTable(writeItemTable(table->valuables()), "again.txt");
        for (const auto& rows : {table->valuables(), again->valuables()}) {
            // 50 is the first number of the second band, so the row under test is drawn, not the
            // ring before it.
            ScriptedDice dice{d(100, 50)};
            dice.add(coins);
            for (const Draw& draw : c.more)
                dice.add(draw);
            std::string item = "left over";
            // A span left from an earlier item, which must be cleared: kept, it would put the
            // first four characters of the new item in brackets.
            std::vector<core::Span> secrets{{0, 4}};
            subTableB(item, secrets, dice, rows);
            EXPECT_EQ(marked(item, secrets), c.item);
            EXPECT_TRUE(dice.finished());
        }
    }
    const auto common =
        parseItemTable("table: common\n01-99 Lint\n100 Thimble{secret  (a {{key}} inside)}\n", "c.txt");
    const auto again = parseItemTable(writeItemTable(common->common()), "again.txt");
    // The text written may differ from the text first read, but from then on it must be stable:
    // writing what was read back gives the same bytes again.
    EXPECT_EQ(writeItemTable(again->common()), writeItemTable(common->common()));
    for (const auto& rows : {common->common(), again->common()}) {
        // 99 is the last number of the plain row and 100 the only one of the row with the secret,
        // so both sides of the edge are drawn.
        for (const auto& [roll, item] : {std::pair{99, "Lint"}, {100, "Thimble[ (a {key} inside)]"}}) {
            ScriptedDice dice{d(100, roll)};
            std::string drawn;
            std::vector<core::Span> secrets;
            subTableA(drawn, secrets, dice, rows);
            EXPECT_EQ(marked(drawn, secrets), item);
        }
    }
}

TEST(ItemTableFile, BandsInAnyOrderCommentsBracesAndLineEndsReadAsAGameMasterWritesThem)
{
    // Packs the liberties into one file: a byte order mark, comments, an empty line, upper case
    // and blanks in the table line, a tab after a band, leading zeros as in "050", bands out of
    // order, and no line end after the last row.
    const std::string text = "\xEF\xBB\xBF# my own pockets\r\n"
                             "  # an indented comment\r\n"
                             "\r\n"
                             "TABLE :  Common \r\n"
                             "  51-100\tA {{braced}} button\r\n"
                             "1-49 Lint\r\n"
                             "050 A bent nail";
    const auto loaded = parseItemTable(text, "mine.txt");
    EXPECT_EQ(loaded->text(), text) << "a list rolled from it carries the file as it was";
    ASSERT_EQ(loaded->common().size(), 3u);
    // Counted in the file as it stands: two comment lines and the empty one come first, and the
    // byte order mark adds no line.
    EXPECT_EQ(loaded->tableLine(), 4);
    const struct {
        int low, high;
        std::string_view text;
    } rows[] = {{1, 49, "Lint"}, {50, 50, "A bent nail"}, {51, 100, "A {braced} button"}};
    // The rows are expected in the order of their numbers, so the first row of the file, 51-100,
    // is now the last.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->common()[i].low, rows[i].low);
        EXPECT_EQ(loaded->common()[i].high, rows[i].high);
        EXPECT_EQ(loaded->common()[i].text, rows[i].text);
    }
    // The rows are drawn by their bands, whatever order the file has them in.
    for (const auto& [roll, item] : {std::pair{49, "Lint"}, {50, "A bent nail"}, {51, "A {braced} button"}}) {
        ScriptedDice dice{d(100, roll)};
        std::string drawn;
        std::vector<core::Span> secrets;
        subTableA(drawn, secrets, dice, loaded->common());
        EXPECT_EQ(drawn, item);
    }
    // Written out again, it reads as the same rows.
    const auto again = parseItemTable(writeItemTable(loaded->common()), "again.txt");
    ASSERT_EQ(again->common().size(), 3u);
    // The row holds single braces, so the writer has to double them again; written as "{braced}",
    // the text would be read as a step and refused.
    EXPECT_EQ(again->common()[2].text, "A {braced} button");
}

TEST(ItemTableFile, OverManyDrawsEachRowComesUpAsOftenAsItsBandSays)
{
    // Bands of 1, 4, 10, 25 and 60 numbers.
    const auto loaded = parseItemTable("table: common\n"
                                       "01 One\n02-05 Four\n06-15 Ten\n16-40 TwentyFive\n41-100 Sixty\n",
                                       "uneven.txt");
    // The number of d100 results that belong to each row; together they make 100, which turns each
    // width into a percentage.
    const std::map<std::string, int> widths = {
        {"One", 1}, {"Four", 4}, {"Ten", 10}, {"TwentyFive", 25}, {"Sixty", 60}};
    // A fixed seed makes the outcome the same on every run, so the test cannot fail now and then
    // by chance.
    core::SeededDice dice(2024);
    constexpr int kDraws = 100000;
    std::map<std::string, int> counts;
    std::string item;
    std::vector<core::Span> secrets;
    for (int i = 0; i < kDraws; ++i) {
        subTableA(item, secrets, dice, loaded->common());
        ++counts[item];
    }
    // A row that was never drawn has no entry in counts and would drop out of the sum below
    // unnoticed.
    ASSERT_EQ(counts.size(), widths.size());
    double chiSquare = 0;
    for (const auto& [text, count] : counts) {
        // With 100000 draws the row "One" is expected 1000 times. Had it come up 1050 times, it
        // would add 50 * 50 / 1000 = 2.5 to the sum.
        const double expected = kDraws * widths.at(text) / 100.0;
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 18.47); // the 99.9th percentile for 4 degrees of freedom
}

TEST(ItemTableFile, AFaultIsReportedWithItsFileLineColumnAndWhatIsWrong)
{
    // Places are line and column from 1. In "01-100 Ring{secret  x}}" the band and its blank fill
    // columns 1 to 7 and "Ring" 8 to 11, so the brace stands at 12; its "}}" is read as a written
    // brace, which leaves the secret unclosed. In "{secret  x} y}" the first brace does close it,
    // and the fault is the lone one at 25.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        // The table's name.
        {"# nothing\n", "f.txt:1:1: no 'table:' line: name the table, 'table: common' or 'table: valuables'"},
        {"01-100 Lint\n", "f.txt:1:1: expected 'table: common' or 'table: valuables' before the rows"},
        {"ward: dock\n", "f.txt:1:1: expected 'table: common' or 'table: valuables' before the rows"},
        {"table: gems\n", "f.txt:1:8: unknown table 'gems' (accepted: common, valuables)"},
        {"table:\n", "f.txt:1:7: no table after 'table:' (accepted: common, valuables)"},
        {"table: common\n01-100 Lint\ntable: valuables\n",
         "f.txt:3:1: a second 'table:' line (the first is on line 1)"},
        {"table: common\n",
         "f.txt:1:1: no rows: give d100 bands from 01 to 100, such as '01-05 A silver thimble'"},
        {"table: common\n01-100 Lint\n[any]\n",
         "f.txt:3:1: expected a row: a d100 band and its text, such as '01-05 A silver thimble'"},
        // Bands.
        {"table: common\n0-100 Lint\n", "f.txt:2:1: bad band '0-100': a d100 roll is 1 to 100"},
        {"table: common\n01-101 Lint\n", "f.txt:2:1: bad band '01-101': a d100 roll is 1 to 100"},
        {"table: common\n  60-40 Lint\n", "f.txt:2:3: bad band '60-40': its first number is above its last"},
        {"table: common\n1-x Lint\n",
         "f.txt:2:1: bad band '1-x': write a band of the d100 such as 01-05, or 67 for one number"},
        {"table: common\n01-100\n", "f.txt:2:7: no item after the band '01-100': write its text, as in "
                                    "'01-05 A silver thimble'"},
        {"table: common\n01-60 Lint\n50-100 Fluff\n",
         "f.txt:3:1: band '50-100' overlaps '01-60' on line 2 (both have 50-60)"},
        {"table: common\n01-40 Lint\n41-60 Fluff\n55 Nail\n",
         "f.txt:4:1: band '55' overlaps '41-60' on line 3 (both have 55)"},
        {"table: common\n01-40 Lint\n46-100 Fluff\n",
         "f.txt:3:1: no row for 41-45: the bands leave a gap before this one"},
        {"table: common\n02-100 Lint\n", "f.txt:2:1: no row for 01: the bands leave a gap before this one"},
        {"table: common\n51-99 Fluff\n01-50 Lint\n",
         "f.txt:2:1: no row for 100: the bands end here, at 99, short of 100"},
        // Texts and steps.
        {"table: common\n01-100 A {purse 2}\n",
         "f.txt:2:10: a common item is text and {secret TEXT} only (write {{ for a brace; {purse N}, "
         "{amount L-H} are for the valuables table)"},
        {"table: common\n01-100 A{secret  stolen {amount 1-6}}\n",
         "f.txt:2:25: a common item is text and {secret TEXT} only (write {{ for a brace; {purse N}, "
         "{amount L-H} are for the valuables table)"},
        {"table: common\n01-100 A } alone\n",
         "f.txt:2:10: unbalanced '}': no '{' opens it (write }} for a brace)"},
        {"table: valuables\n01-100 A {purse 2\n",
         "f.txt:2:10: unbalanced '{': no '}' closes it on this line (write {{ for a brace)"},
        {"table: valuables\n01-100 {gem}\n",
         "f.txt:2:8: unknown step '{gem}' (accepted: {purse N}, {amount L-H}, {secret TEXT}; write {{ for a "
         "brace)"},
        {"table: valuables\n01-100 {purse 1} and {amount 1-6}\n",
         "f.txt:2:22: a second step: a valuable holds one of {purse N}, {amount L-H} at most"},
        {"table: valuables\n01-100 {purse 1}{secret  and {amount 1-6}}\n",
         "f.txt:2:30: a second step: a valuable holds one of {purse N}, {amount L-H} at most"},
        // Secrets, as in the street tables.
        {"table: common\n01-100 Ring{secret}\n",
         "f.txt:2:12: 'secret' needs its text, as in {secret  (stolen from the Duke)}"},
        {"table: valuables\n01-100 Ring{ Secret\n",
         "f.txt:2:12: 'secret' needs its text, as in {secret  (stolen from the Duke)}"},
        {"table: common\n01-100 Ring{secret  (the Duke's}}\n",
         "f.txt:2:12: unbalanced '{secret': no '}' closes it on this line"},
        {"table: valuables\n01-100 {secret a {secret b} c\n",
         "f.txt:2:8: unbalanced '{secret': no '}' closes it on this line"},
        {"table: common\n01-100 Ring{secret  x}}\n",
         "f.txt:2:12: unbalanced '{secret': no '}' closes it on this line"},
        {"table: common\n01-100 Ring{secret  x} y}\n",
         "f.txt:2:25: unbalanced '}': no '{' opens it (write }} for a brace)"},
        {"table: valuables\n01-100 {purse}\n",
         "f.txt:2:14: 'purse' needs the number of coin kinds, as in {purse 3}"},
        {"table: valuables\n01-100 {purse 0}\n",
         "f.txt:2:15: bad purse '0': a purse holds the first 1 to 5 of cp, sp, gp, ep and pp"},
        {"table: valuables\n01-100 {purse 6}\n",
         "f.txt:2:15: bad purse '6': a purse holds the first 1 to 5 of cp, sp, gp, ep and pp"},
        {"table: valuables\n01-100 {purse 99999999999999999999}\n",
         "f.txt:2:15: bad purse '99999999999999999999': a purse holds the first 1 to 5 of cp, sp, gp, ep and "
         "pp"},
        {"table: valuables\n01-100 {purse two}\n",
         "f.txt:2:15: bad purse 'two': write the number of coin kinds, such as {purse 3}"},
        {"table: valuables\n01-100 Gem worth {amount 600-100} gp.\n",
         "f.txt:2:26: bad amount '600-100': the lowest number is above the highest"},
        {"table: valuables\n01-100 Gem worth {amount 5-5} gp.\n",
         "f.txt:2:26: bad amount '5-5': it is always 5, so write the number in the text"},
        {"table: valuables\n01-100 {amount 1-2147483648} keys\n",
         "f.txt:2:16: bad amount '1-2147483648': a count goes up to 2147483647"},
        {"table: valuables\n01-100 {amount 0-2147483647} keys\n",
         "f.txt:2:16: bad amount '0-2147483647': more than 2147483647 numbers to draw from"},
        {"table: valuables\n01-100 {amount 1-6 more}\n",
         "f.txt:2:20: 'amount' needs the lowest and the highest number, as in {amount 1-6}"},
        {"table: valuables\n01-100 {amount 6}\n",
         "f.txt:2:16: bad amount '6': write the lowest and the highest number, such as 1-6"},
        // The characters, as for every table file; columns in characters, not bytes.
        {"table: common\n01-100 Caf\xC3\xA9 \x1b[2J\n",
         "f.txt:2:13: control character \\x1b: a table file holds text and tabs only"},
        {"table: common\n01-100 \xFF\n", "f.txt:2:8: not UTF-8 text (byte 0xFF): save the file as UTF-8"},
        {"table: valuables\n01-100 Ring{secret \xE2\x80\xA9(stolen)}\n",
         "f.txt:2:20: character U+2029 would split the line it is rolled into: a row is one line of the "
         "list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The name passed here is not opened; it only labels the place in the message.
            parseItemTable(c.text, "f.txt");
            ADD_FAILURE() << "read without a fault";
        } catch (const core::TableError& error) {
            // The whole message is compared, place and all, so a change of wording in the parser
            // has to be made in this table too.
            EXPECT_EQ(error.what(), c.error);
        }
    }
    // The amount's bounds may reach as far as a draw can.
    EXPECT_NO_THROW(parseItemTable("table: valuables\n01-100 {amount 1-2147483647}\n", "f.txt"));
    // 0 to 2147483646 is 2147483647 numbers, the most an int can ask of the dice. The refused case
    // 0-2147483647 above has one more.
    EXPECT_NO_THROW(parseItemTable("table: valuables\n01-100 {amount 0-2147483646}\n", "f.txt"));
}

TEST(ItemTableFile, AFileOverTheBoundIsRefusedAtItsStart)
{
    std::string big = "table: common\n01-100 Lint\n# ";
    // The padding lengthens a comment at the end, so the table itself stays good and the size is
    // the sole reason to refuse it.
    big.resize(core::kMaxTableBytes + 1, 'x');
    try {
        parseItemTable(big, "big.txt");
        ADD_FAILURE() << "read";
    } catch (const core::TableError& error) {
        EXPECT_EQ(error.line(), 1);
        EXPECT_EQ(error.column(), 1);
    }
    // One byte shorter is exactly the bound, which is still accepted: the limit is inclusive.
    big.resize(core::kMaxTableBytes);
    EXPECT_EQ(parseItemTable(big, "big.txt")->rowCount(), 1);
}

TEST(ItemTables, EachLoadedTableTakesItsKindsPlaceAndTwoOfAKindAreRefused)
{
    const auto common = parseItemTable("table: common\n01-100 Lint\n", "a.txt");
    const auto other = parseItemTable("table: common\n01-100 Fluff\n", "b.txt");
    ItemTables tables;
    // Addresses are compared and not contents: with nothing loaded, the built-in array itself is
    // handed out and not a copy.
    EXPECT_EQ(tables.common().data(), kCommonItems.data());
    try {
        // The first of the two would be acceptable alone. As the check after this shows, a refusal
        // leaves neither of them loaded.
        tables.load({common, other});
        ADD_FAILURE() << "loaded";
    } catch (const core::TableError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "b.txt:1:1: a second table for 'table: common' (the first is a.txt)");
    }
    EXPECT_FALSE(tables.anyLoaded());
    tables.load({common});
    EXPECT_EQ(tables.common().front().text, "Lint");
    // Loading one kind leaves the other kind on its built-in rows.
    EXPECT_EQ(tables.valuables().data(), kValuables.data());

    // A run's items name the loaded table in their origin, and roll again from it.
    core::MemoryDocument document;
    core::Settings settings;
    core::SeededDice dice(5);
    runWith(document, settings, dice, tables);
    // The tables are reset before the origins are looked at, so the lines have to remember the
    // loaded table themselves and cannot lean on what is in force now.
    tables.useBuiltIn();
    EXPECT_FALSE(tables.anyLoaded());
    int items = 0;
    for (std::size_t i = 0; i < document.lines().size(); ++i) {
        const core::Origin& origin = document.origins()[i];
        // Lines with another role are not items and are passed over.
        if (origin.role != core::LineRole::PocketItem)
            continue;
        ++items;
        EXPECT_EQ(origin.commonTable, common);
        // A built-in table is recorded as a null pointer, and valuablesOf turns that back into the
        // built-in rows.
        EXPECT_EQ(origin.valuablesTable, nullptr);
        EXPECT_EQ(commonOf(origin).front().text, "Lint");
        EXPECT_EQ(valuablesOf(origin).data(), kValuables.data());
    }
    // With no item in the document the loop would have checked nothing, so a fair number of them
    // is asked for.
    EXPECT_GT(items, 10);
}

// Damage of the kinds an editor or a careless hand does to a file: bytes changed, lost or
// doubled, braces and bands where they do not belong, the file cut short.
std::string mutated(const std::string& good, std::mt19937& random)
{
    // Besides bits of the table syntax there are broken characters: a lead byte and a continuation
    // byte of UTF-8 on their own, 0xFF, which UTF-8 does not use, and a whole U+2029, which is
    // valid text but splits a line.
    static const std::string pieces[] = {"{",
                                         "}",
                                         "{{",
                                         "}}",
                                         "{purse ",
                                         "{amount ",
                                         "-",
                                         "0",
                                         "100",
                                         "\n",
                                         "\r",
                                         "#",
                                         "\xC3",
                                         "\xA9",
                                         "\xFF",
                                         "999999999",
                                         "{purse 3}",
                                         "\n55 x",
                                         "table: common\n",
                                         "2147483647",
                                         "{amount 1-9}",
                                         "{secret ",
                                         "{secret  x}",
                                         "{ SECRET",
                                         "\xE2\x80\xA9"};
    return damaged(good, random, pieces, 2);
}

// Whether a drawn line's text holds no character that would start a new line in the pane.
bool staysOneLine(std::string_view text)
{
    // The loop has no step of its own because decodeUtf8 moves i past the character it reads.
    for (std::size_t i = 0; i < text.size();)
        if (core::changesInLine(core::decodeUtf8(text, i)))
            return false;
    return true;
}

TEST(ItemTableFile, RandomlyDamagedFilesAreReadOrRefusedNeverWorse)
{
    // Written-out tables and small hand-made ones, both kinds among them, so that doubled braces,
    // steps and nested secrets are there to be damaged.
    const std::string seeds[] = {
        writeItemTable(kCommonItems), writeItemTable(kValuables),
        "table: valuables\n01-50 {{x}} {purse 5} left\n51-100 A {amount 0-3}\n",
        "table: valuables\n01-50 {{x}} {purse 5}{secret  left}\n51-100 A {secret {amount 0-3} b {secret "
        "c}}d\n",
        "table: common\n01-50 Lint{secret  (a {{key}})}\n51-100 {secret Ring} and {secret bell}\n"};
    std::mt19937 random(14); // the same damage every run
    int read = 0, refused = 0;
    for (int i = 0; i < 12000; ++i) {
        // The five texts take turns, so each is damaged 2400 times in the 12000 rounds.
        const std::string text = mutated(seeds[static_cast<std::size_t>(i) % std::size(seeds)], random);
        // Only a TableError counts as a refusal. Any other exception leaves the loop and fails the
        // test, which is what "never worse" asks for.
        try {
            const auto loaded = parseItemTable(text, "damaged.txt");
            ++read;
            // What was read covers the die: every roll finds its row and draws within it.
            int next = 1;
            // next is the first number not yet covered. For 01-50 and 51-100 it goes 1, 51, 101; a
            // gap or an overlap sets it to -1000, and the check for 101 fails. The table is of one
            // kind, so the loop over the other kind finds no rows and leaves next alone.
            for (const CommonItem& row : loaded->common())
                next = row.low == next ? row.high + 1 : -1000;
            for (const ValuableRow& row : loaded->valuables())
                next = row.low == next ? row.high + 1 : -1000;
            ASSERT_EQ(next, 101) << text;
            // Its items' secrets fit their text, and written out and read again it draws the
            // same items with the same secrets.
            const bool common = loaded->kind() == ItemTableKind::Common;
            // Taken from the rows and not from the damaged text, so odd spelling in the input does
            // not matter, only what it was understood to mean.
            const std::string written =
                common ? writeItemTable(loaded->common()) : writeItemTable(loaded->valuables());
            const auto again = parseItemTable(written, "again.txt");
            core::MemoryDocument document, fromAgain;
            // Both tables roll 50 items from the same seed, the round's number, so their lines can
            // differ only if the rows do. The kind that the file does not hold comes from the
            // built-in rows on both sides.
            for (auto [table, into] : {std::pair{loaded.get(), &document}, {again.get(), &fromAgain}}) {
                core::SeededDice dice(static_cast<std::uint64_t>(i));
                std::string scratch;
                for (int n = 0; n < 50; ++n)
                    item(*into, dice, scratch, common ? table->common() : kCommonItems,
                         common ? kValuables : table->valuables());
            }
            ASSERT_EQ(fromAgain.lines(), document.lines()) << text << "\nwritten as\n" << written;
            for (const core::Line& line : document.lines()) {
                // Damage may move or cut the secret steps; each span must still lie within its
                // line, since marking or removing a secret works by these positions.
                ASSERT_TRUE(core::spansFit(line.secrets, line.text)) << text;
                ASSERT_TRUE(staysOneLine(line.text)) << text;
            }
        } catch (const core::TableError& error) {
            ++refused;
            // A refusal also has to name a usable place, counted from 1, and say something,
            // however broken the text is.
            EXPECT_GE(error.line(), 1) << text;
            EXPECT_GE(error.column(), 1) << text;
            EXPECT_FALSE(error.message().empty());
        }
    }
    // Both roads were taken often, or the damage tells nothing.
    EXPECT_GT(read, 800) << refused;
    EXPECT_GT(refused, 800) << read;
}

} // namespace
} // namespace pickpocket
