/*
 * Runs core::parseJson and the JSON library's own event reader over the same bytes and requires
 * the same events and the same verdict from both. Two recorders turn each callback into a line of
 * text, so a whole parse becomes a list of strings that can be compared and printed. The documents
 * come from a table of grammar corners and from a seeded generator whose output is also bent at
 * random. A few tests state their expected events outright instead: decoded escapes, fault
 * positions, stopping early and very deep nesting.
 */
#include "app/core/JsonParser.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Each event as one line of text, so that two readers' events compare as lists.
struct Events {
    std::vector<std::string> seen;
    // The reader's own return value, filled in by ours() or library() after the parse. It is
    // compared apart from the events, so a reader that reports the right events but returns the
    // wrong verdict still fails.
    bool answer = false;

    // Returns true, which tells a reader to go on, so a handler can record and continue in one
    // expression. Handlers that must stop the parse call this and then return false themselves.
    bool add(std::string event)
    {
        seen.push_back(std::move(event));
        return true;
    }
    static std::string floatEvent(double x, const std::string& lexeme)
    {
        // The bit pattern is compared, not a decimal rendering: std::to_string(double) keeps six
        // decimals, so 4.9e-324 and 0.0 would both read 0.000000. The bits also tell -0.0 from 0.0
        // and show a rounding difference in the last place. The lexeme is added so that the
        // number's source text must agree too.
        return "float " + std::to_string(std::bit_cast<std::uint64_t>(x)) + " " + lexeme;
    }
};

// Each event carries its kind as a prefix, so a key and a string with the same text stay distinct.
// The sizes given at the start of an object or array and the wording of an error are dropped, so
// the comparison doesn't cover them.
class Recorder : public core::JsonEvents {
public:
    Events events;

    bool null() override { return events.add("null"); }
    bool boolean(bool b) override { return events.add(b ? "true" : "false"); }
    // Integer and unsigned have separate tags because the choice between them is part of what is
    // compared: the library reports 7 as unsigned 7, -3 as integer -3, and 18446744073709551616,
    // one past the unsigned range, as a float.
    bool number_integer(std::int64_t n) override { return events.add("integer " + std::to_string(n)); }
    bool number_unsigned(std::uint64_t n) override { return events.add("unsigned " + std::to_string(n)); }
    bool number_float(double x, const std::string& lexeme) override
    {
        return events.add(Events::floatEvent(x, lexeme));
    }
    bool string(std::string& s) override { return events.add("string " + s); }
    bool start_object(std::size_t) override { return events.add("{"); }
    bool end_object() override { return events.add("}"); }
    bool start_array(std::size_t) override { return events.add("["); }
    bool end_array() override { return events.add("]"); }
    bool key(std::string& s) override { return events.add("key " + s); }
    bool parse_error(std::size_t byte, const std::string&) override
    {
        events.add("error at " + std::to_string(byte));
        // False ends the parse, so an error is the last event in the list. The tests that look at
        // seen.back() rely on this.
        return false;
    }
};

// The same events as the JSON library reports them.
struct LibraryRecorder {
    using Json = nlohmann::json;
    Events events;

    bool null() { return events.add("null"); }
    bool boolean(bool b) { return events.add(b ? "true" : "false"); }
    bool number_integer(Json::number_integer_t n) { return events.add("integer " + std::to_string(n)); }
    bool number_unsigned(Json::number_unsigned_t n) { return events.add("unsigned " + std::to_string(n)); }
    bool number_float(Json::number_float_t x, const Json::string_t& lexeme)
    {
        return events.add(Events::floatEvent(x, lexeme));
    }
    bool string(Json::string_t& s) { return events.add("string " + s); }
    // The library's event interface requires this member, though JSON text has no binary values.
    bool binary(Json::binary_t&) { return events.add("binary"); }
    bool start_object(std::size_t) { return events.add("{"); }
    bool end_object() { return events.add("}"); }
    bool start_array(std::size_t) { return events.add("["); }
    bool end_array() { return events.add("]"); }
    bool key(Json::string_t& s) { return events.add("key " + s); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception&)
    {
        events.add("error at " + std::to_string(byte));
        return false;
    }
};

// Events::answer is set from the return value here; without that it would keep its default of
// false and accepted documents would seem refused.
Events ours(const std::string& bytes)
{
    Recorder recorder;
    recorder.events.answer = core::parseJson(bytes, recorder);
    return recorder.events;
}

Events library(const std::string& bytes)
{
    LibraryRecorder recorder;
    // The library calls the handler through a template, so LibraryRecorder needs no base class,
    // just members of the right names and signatures. Passing the range by iterators keeps NUL
    // bytes inside the document. By default anything but whitespace after the first value is an
    // error, as in "1 2".
    recorder.events.answer = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &recorder);
    return recorder.events;
}

void expectSameAsLibrary(const std::string& bytes)
{
    const Events mine = ours(bytes);
    const Events theirs = library(bytes);
    // PrintToString escapes control characters and quotes, so a failing document can be read from
    // the log.
    EXPECT_EQ(mine.answer, theirs.answer) << "document: " << testing::PrintToString(bytes);
    EXPECT_EQ(mine.seen, theirs.seen) << "document: " << testing::PrintToString(bytes);
}

using namespace std::string_literals;

// Documents at each corner of the grammar, taken and refused, with the library's verdict.
const std::vector<std::string> kCorners = {
    // values at the top, whitespace around them
    "null",
    "true",
    "false",
    " \t\r\n1 \n",
    "\"\"",
    "[]",
    "{}",
    "[[]]",
    "{\"a\":{}}",
    "",
    " ",
    "nul",
    "nulx",
    "tru",
    "True",
    "[1,]",
    "[,1]",
    "[1 2]",
    "{\"a\"}",
    "{\"a\":}",
    "{\"a\":1,}",
    "{1:2}",
    "{\"a\" 1}",
    "{\"a\":1 \"b\":2}",
    "[1}",
    "{\"a\":1]",
    "]",
    "}",
    ":",
    ",",
    "1 2",
    "1 x",
    "[] []",
    "{}x",
    "[\"a\" \"b\"]",
    "{\"a\":1",
    "[",
    "{",
    "{\"a\"",
    "[1,",
    "{\"a\":1,",
    "{\"a\":1,\"a\":2}",
    "[{\"a\":[{\"b\":[]}]},null]",
    "\xef\xbb\xbf[1]",
    "\xef\xbb[1]",
    "\xef[1]",
    "\xef\xbb",
    " \xef\xbb\xbf[1]",
    "\xef\xbb\xbf",
    "[1]\xef\xbb\xbf",
    "/*x*/1",
    "1//",
    "\x00"s,
    "[1]\x00"s,
    "[1]\x00x"s,
    "[1,\x00]"s,
    "{\"a\x00\":1}"s,
    "\v1",
    "\f1",
    "\xc2\xa0"
    "1",
    // numbers: the integer, unsigned and float split and its range
    "0",
    "-0",
    "-",
    "+1",
    "01",
    "-01",
    "00",
    "1.",
    ".5",
    "1.5",
    "-1.5e3",
    "1e",
    "1e+",
    "1E-2",
    "1e5x",
    "0e0",
    "0.0",
    "1.e2",
    "-a",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "-9223372036854775809",
    "18446744073709551615",
    "18446744073709551616",
    "1e308",
    "1e309",
    "-1e309",
    "1e-400",
    "4.9e-324",
    "123456789012345678901234567890",
    "[1e400]",
    "{\"a\":-1e999}",
    "0x10",
    "1_0",
    "Infinity",
    "NaN",
    "-Infinity",
    "[-]",
    "[1.5,2e3,-0.0]",
    // strings: every escape, the \u forms, surrogates, control characters, UTF-8
    "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"",
    "\"\\a\"",
    "\"\\x41\"",
    "\"\\",
    "\"\\u",
    "\"\\u00\"",
    "\"\\u00e9\"",
    "\"\\u00E9\\u20AC\"",
    "\"\\u0000\"",
    "\"\\u12g4\"",
    "\"\\uD83D\\uDE00\"",
    "\"\\ud83d\\ude00\"",
    "\"\\uD83D\"",
    "\"\\uD83Dx\"",
    "\"\\uD83D\\n\"",
    "\"\\uD83D\\u0041\"",
    "\"\\uDE00\"",
    "\"\\uDE00\\uD83D\"",
    "\"\\uDBFF\\uDFFF\"",
    "\"\\uD800\\uDC00\"",
    "\"\\uD83D\\u",
    "\"\\uD83D\\uDE0",
    "\"a\x01\"",
    "\"\x1f\"",
    "\"\t\"",
    "\"\n\"",
    "\"\x7f\"",
    "\"a\x00z\""s,
    "\"abc",
    "\"abc\\\"",
    "\"\xc3\xa9\"",
    "\"\xe2\x82\xac\"",
    "\"\xf0\x9f\x98\x80\"",
    "\"\xc0\xaf\"",
    "\"\xc1\xbf\"",
    "\"\xc2\"",
    "\"\xc2",
    "\"\xe0\x80\x80\"",
    "\"\xe0\xa0\x80\"",
    "\"\xed\x9f\xbf\"",
    "\"\xed\xa0\x80\"",
    "\"\xef\xbf\xbf\"",
    "\"\xf0\x8f\xbf\xbf\"",
    "\"\xf0\x90\x80\x80\"",
    "\"\xf4\x8f\xbf\xbf\"",
    "\"\xf4\x90\x80\x80\"",
    "\"\xf5\x80\x80\x80\"",
    "\"\xff\"",
    "\"\x80\"",
    "\"\xe2\x82\"",
    "\"\xe2\x82",
    "\"\xf0\x9f\x98\"",
    // a plain run of each length about the 16 bytes taken at once, with its stop at each place
    "\"0123456789abcde\"",
    "\"0123456789abcdef\"",
    "\"0123456789abcdefg\"",
    "\"0123456789abcdef0123456789abcde\\n\"",
    "\"0123456789abcdef\x01\"",
    "\"0123456789abcde\xc3\xa9xyz0123456789abcdef\"",
    "\"0123456789abcdefghijklmnopqrstu",
    "{\"0123456789abcdef0123\":\"0123456789abcdef0123\\u0041\"}",
    // out-of-place tokens are placed past their end, or where they stop being tokens
    "[1,\"abc\" \"de\"]",
    "{\"a\":1 \"bc\\q\"}",
    "[1 true]",
    "[1 trux]",
    "{true:1}",
    "[1 -5.5e2]",
    "[1 -5.e2]",
    "{\"a\" \"b\\uD800\"}",
    "[1 \"\xc3\"]",
};

// The table holds no expected results: the library linked into the test is the reference, so a new
// corner is just one more string. Those with a NUL byte need the s suffix, or the string would end
// at the NUL.
TEST(JsonParser, takesAndRefusesWhatTheLibraryDoesWithTheSameEvents)
{
    for (const std::string& document : kCorners)
        expectSameAsLibrary(document);
}

TEST(JsonParser, decodesEscapesToTheirUtf8AndHandsPlainTextOver)
{
    const Events events = ours("[\"\\u00e9\\uD83D\\uDE00\\u0000\\/\",\"plain text past sixteen bytes\"]");
    const std::vector<std::string> expected{"[", "string \xc3\xa9\xf0\x9f\x98\x80" + "\0/"s,
                                            "string plain text past sixteen bytes", "]"};
    EXPECT_TRUE(events.answer);
    EXPECT_EQ(events.seen, expected);
}

// Positions count bytes from 1. The ten bytes of {"format": end where a value is due, so the fault
// is at 11, one past the end; in [1,] it is the bracket, byte 4.
TEST(JsonParser, placesAFaultAtTheByteTheListReaderNames)
{
    // The list reader's message for a file cut short after a key.
    EXPECT_EQ(ours("{\"format\":").seen.back(), "error at 11");
    EXPECT_EQ(ours("[1,]").seen.back(), "error at 4");
    EXPECT_EQ(ours("\"a\x01\"").seen.back(), "error at 3");
}

// A handler that stops at its first event: nothing is read past it.
class Stopper : public Recorder {
public:
    bool start_array(std::size_t) override
    {
        events.add("[");
        return false;
    }
};

TEST(JsonParser, stopsWhereAnEventSaysSo)
{
    Stopper stopper;
    EXPECT_FALSE(core::parseJson("[1, 2]", stopper));
    // The single entry also shows that a stop asked for by the handler is not reported as a parse
    // error.
    EXPECT_EQ(stopper.events.seen, std::vector<std::string>{"["});
}

TEST(JsonParser, keepsDeepNestingOffTheStack)
{
    // Deep enough that a parser calling itself once per level would risk running out of stack.
    // Every bracket gives one event, hence twice the depth; without the closing half the fault
    // lies one byte past the end, at 300001.
    const std::size_t depth = 300'000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    const Events events = ours(deep);
    EXPECT_TRUE(events.answer);
    EXPECT_EQ(events.seen.size(), 2 * depth);
    EXPECT_EQ(ours(std::string(depth, '[')).seen.back(), "error at " + std::to_string(depth + 1));
}

// Documents grown from a small grammar, then bent: bytes changed, put in, taken out, cut short.
class Fuzz {
public:
    explicit Fuzz(std::uint32_t seed) : m_random(seed) {}

    std::string document()
    {
        std::string out;
        value(out, 0);
        return out;
    }

    std::string mutated(std::string text)
    {
        const int changes = 1 + below(3);
        for (int i = 0; i < changes; ++i) {
            // An empty text is handled apart because below(0) would divide by zero. An earlier
            // change may have emptied it, by cutting at 0 for instance.
            const std::size_t at = text.empty() ? 0 : std::size_t(below(int(text.size())));
            const char c = pick();
            switch (below(4)) {
            case 0:
                if (!text.empty())
                    text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + std::ptrdiff_t(at), c);
                break;
            case 2:
                if (!text.empty())
                    text.erase(at, 1);
                break;
            default:
                // Cuts the text before byte at: "[1,2]" with at 3 leaves "[1,".
                text.resize(at);
            }
        }
        return text;
    }

private:
    // Gives 0 to n - 1; n must be positive. The engine's sequence is fixed by the C++ standard,
    // while the results of the standard distributions are not, so the plain remainder gives the
    // same documents on every platform. Its slight unevenness doesn't matter here.
    int below(int n) { return int(m_random() % std::uint32_t(n)); }

    // A byte the grammar cares about, more often than not.
    char pick()
    {
        static const std::string kBytes = "{}[]:,\"\\u0123456789-+.eEtrufalsn \t\n\r/bDdcCfF\x01\x7f"
                                          "\x80\xbf\xc2\xc3\xe0\xe2\xed\xef\xf0\xf4\xf5\xff";
        // One draw in eight takes any byte value, the one way a NUL gets in, as the table has
        // none.
        if (below(8) == 0)
            return char(below(256));
        return kBytes[std::size_t(below(int(kBytes.size())))];
    }

    void space(std::string& out)
    {
        static const char* const kSpaces[] = {"", "", " ", "\n", "\t", "\r\n  "};
        out += kSpaces[below(6)];
    }

    void text(std::string& out)
    {
        static const char* const kPieces[] = {
            "a",
            "plain words of a line ",
            "0123456789abcdef",
            "\\n",
            "\\\"",
            "\\\\",
            "\\/",
            "\\t",
            "\\u00e9",
            "\\uD83D\\uDE00",
            "\\uDE00",
            "\\uD83D",
            "\xc3\xa9",
            "\xe2\x82\xac",
            "\xf0\x9f\x98\x80",
            "\xed\xa0\x80",
            "\x01",
            "\x7f",
            "\xc0\xaf",
        };
        out += '"';
        const int pieces = below(5);
        for (int i = 0; i < pieces; ++i)
            out += kPieces[below(int(std::size(kPieces)))];
        out += '"';
    }

    void number(std::string& out)
    {
        static const char* const kNumbers[] = {
            "0",
            "7",
            "-3",
            "1638",
            "-0",
            "4.5",
            "-2.5e-3",
            "1E10",
            "18446744073709551615",
            "18446744073709551616",
            "-9223372036854775808",
            "-9223372036854775809",
            "1e999",
            "3e-400",
        };
        out += kNumbers[below(int(std::size(kNumbers)))];
    }

    void value(std::string& out, int depth)
    {
        space(out);
        // From depth 4 on the draw is 0 to 4, which leaves out objects and arrays and so bounds
        // the recursion. Above that, three draws in eight open a container.
        switch (below(depth < 4 ? 8 : 5)) {
        case 0:
            out += below(3) == 0 ? "null" : below(2) ? "true" : "false";
            break;
        case 1:
        case 2:
            number(out);
            break;
        case 3:
        case 4:
            text(out);
            break;
        case 5:
        case 6: {
            out += '{';
            const int members = below(4);
            for (int i = 0; i < members; ++i) {
                if (i > 0)
                    out += ',';
                // text() adds no whitespace of its own, unlike value(), so the blanks around a key
                // are put in here.
                space(out);
                text(out);
                space(out);
                out += ':';
                value(out, depth + 1);
            }
            space(out);
            out += '}';
            break;
        }
        default: {
            out += '[';
            const int items = below(4);
            for (int i = 0; i < items; ++i) {
                if (i > 0)
                    out += ',';
                value(out, depth + 1);
            }
            space(out);
            out += ']';
        }
        }
        space(out);
    }

    std::mt19937 m_random;
};

TEST(JsonParser, agreesWithTheLibraryOnRandomAndBentDocuments)
{
    // One generator feeds both the documents and their changes, so a change to the grammar or to
    // the number of draws shifts every later document.
    Fuzz fuzz(20270103);
    for (int i = 0; i < 5000; ++i) {
        const std::string document = fuzz.document();
        expectSameAsLibrary(document);
        expectSameAsLibrary(fuzz.mutated(document));
        // The checks in expectSameAsLibrary are non-fatal and return here, so without this the
        // loop would go on to report further differences.
        if (HasFailure())
            return; // the first document it differs on is enough to go on
    }
}

} // namespace
