// The reader is built for the shape of a list file: long strings of plain ASCII text, small
// integers, a few keys again on every line. A string's plain run is found 16 bytes at a time and
// taken in one copy; only escapes and multi-byte characters are looked at byte by byte. Nesting
// is kept in a vector, so no depth of brackets can take the stack.
//
// A fault is placed where the writer's JSON library places it, so that a message names the same
// byte whichever reader met it: the offending byte counted from 1 (the end of the bytes counting
// as one), or, where a whole token is out of place, its last byte.

#include "app/core/JsonParser.h"

#include "app/core/Decimal.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace core {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A byte a string holds as it stands and that needs no look at what follows.
bool isPlain(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
}

// The first byte from `at` on that is not plain: the string's end, an escape, a control byte or
// the lead of a multi-byte character.
const char* plainEnd(const char* at, const char* end)
{
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
    while (end - at >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Compared as signed, the bytes from 0x80 up are below the space too.
        const __m128i stop = _mm_or_si128(
            _mm_cmplt_epi8(x, space), _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask != 0)
            return at + std::countr_zero(mask);
        at += 16;
    }
#endif
    while (at != end && isPlain(*at))
        ++at;
    return at;
}

void appendCodePoint(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// Numbers are read as C reads them, whatever locale the program runs in.
double toDouble(const std::string& lexeme)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(lexeme.c_str(), nullptr, c);
}

class Parser {
public:
    Parser(std::string_view bytes, JsonEvents& events)
        : m_begin(bytes.data()), m_end(bytes.data() + bytes.size()), m_at(m_begin), m_events(events)
    {
    }

    bool run();

private:
    bool read();
    enum class Step { Failed, Opened, Done };

    std::size_t offset(const char* at) const { return static_cast<std::size_t>(at - m_begin); }
    // A fault ends the reading, whatever the parse_error event answers; run() gives its answer.
    bool failAtByte(std::size_t byte, const char* why)
    {
        m_answer = m_events.parse_error(byte, why);
        m_errored = true;
        return false;
    }
    bool failAt(const char* offending, const char* why) { return failAtByte(offset(offending) + 1, why); }
    bool failed() { return failAt(m_fault, m_why); }
    // The scanners' fault: nullptr back, and what and where kept.
    const char* fault(const char* at, const char* why)
    {
        m_fault = at;
        m_why = why;
        return nullptr;
    }
    bool unexpected(const char* why);
    std::size_t tokenPosition(const char* at);
    void skipSpace()
    {
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
    }

    bool skipMark();
    Step value();
    bool keyAndColon();
    bool afterValue(bool& wantValue);
    bool number();

    const char* scanString(const char* at, std::string& out);
    const char* scanEscape(const char* at, std::string& out);
    const char* scanUnicode(const char* at, std::string& out);
    const char* scanHex(const char* at, std::uint32_t& value);
    const char* scanCharacter(const char* at);
    const char* scanNumber(const char* at, bool& integral);
    const char* scanWord(const char* at, std::string_view word);

    const char* const m_begin;
    const char* const m_end;
    const char* m_at;
    JsonEvents& m_events;
    std::string m_text;
    std::string m_key;
    std::vector<char> m_open; // '{' or '[' of each container open, the innermost last
    const char* m_fault = nullptr;
    const char* m_why = "";
    bool m_errored = false;
    bool m_answer = false;
};

bool Parser::run()
{
    return read() || (m_errored && m_answer);
}

bool Parser::read()
{
    if (!skipMark())
        return false;
    bool wantValue = true;
    for (;;) {
        if (wantValue) {
            skipSpace();
            const Step step = value();
            if (step == Step::Failed)
                return false;
            if (step == Step::Opened)
                continue;
        }
        if (m_open.empty()) {
            // A NUL byte ends the document as the end of the bytes does: a file padded with
            // NULs after its value has always opened.
            skipSpace();
            return m_at == m_end || *m_at == '\0' || unexpected("something after the value");
        }
        if (!afterValue(wantValue))
            return false;
    }
}

// A UTF-8 byte order mark is passed over; a start that looks like one and is not, refused.
bool Parser::skipMark()
{
    if (m_at == m_end || static_cast<unsigned char>(*m_at) != 0xef)
        return true;
    if (m_end - m_at < 2 || static_cast<unsigned char>(m_at[1]) != 0xbb)
        return failAt(m_at + 1, "invalid byte order mark");
    if (m_end - m_at < 3 || static_cast<unsigned char>(m_at[2]) != 0xbf)
        return failAt(m_at + 2, "invalid byte order mark");
    m_at += 3;
    return true;
}

// A value's first token at m_at: a scalar is read whole, a container opened.
Parser::Step Parser::value()
{
    const auto done = [](bool ok) { return ok ? Step::Done : Step::Failed; };
    if (m_at == m_end)
        return done(failAt(m_end, "a value expected"));
    switch (*m_at) {
    case '{':
        ++m_at;
        if (!m_events.start_object(std::size_t(-1)))
            return Step::Failed;
        skipSpace();
        if (m_at != m_end && *m_at == '}') {
            ++m_at;
            return done(m_events.end_object());
        }
        m_open.push_back('{');
        return keyAndColon() ? Step::Opened : Step::Failed;
    case '[':
        ++m_at;
        if (!m_events.start_array(std::size_t(-1)))
            return Step::Failed;
        skipSpace();
        if (m_at != m_end && *m_at == ']') {
            ++m_at;
            return done(m_events.end_array());
        }
        m_open.push_back('[');
        return Step::Opened;
    case '"': {
        const char* end = scanString(m_at + 1, m_text);
        if (!end)
            return done(failed());
        m_at = end;
        return done(m_events.string(m_text));
    }
    case 't':
    case 'f':
    case 'n': {
        const char c = *m_at;
        const char* end = scanWord(m_at, c == 't' ? "true" : c == 'f' ? "false" : "null");
        if (!end)
            return done(failed());
        m_at = end;
        return done(c == 'n' ? m_events.null() : m_events.boolean(c == 't'));
    }
    default:
        if (*m_at == '-' || isDigit(*m_at))
            return done(number());
        return done(failAt(m_at, "a value expected"));
    }
}

// After a container's value: a comma and the next, or the container's end.
bool Parser::afterValue(bool& wantValue)
{
    skipSpace();
    const bool array = m_open.back() == '[';
    if (m_at == m_end)
        return failAt(m_end, array ? "',' or ']' expected" : "',' or '}' expected");
    if (*m_at == ',') {
        ++m_at;
        wantValue = true;
        return array || keyAndColon();
    }
    if (*m_at == (array ? ']' : '}')) {
        ++m_at;
        m_open.pop_back();
        wantValue = false;
        return array ? m_events.end_array() : m_events.end_object();
    }
    return unexpected(array ? "',' or ']' expected" : "',' or '}' expected");
}

bool Parser::keyAndColon()
{
    skipSpace();
    if (m_at == m_end || *m_at != '"')
        return unexpected("a key expected");
    const char* end = scanString(m_at + 1, m_key);
    if (!end)
        return failed();
    m_at = end;
    if (!m_events.key(m_key))
        return false;
    skipSpace();
    if (m_at == m_end || *m_at != ':')
        return unexpected("':' expected");
    ++m_at;
    return true;
}

bool Parser::number()
{
    bool integral = true;
    const char* start = m_at;
    const char* end = scanNumber(start, integral);
    if (!end)
        return failed();
    m_at = end;
    if (integral) {
        // What does not fit its type is read as a float, as a double holds it.
        if (*start == '-') {
            std::int64_t n = 0;
            if (std::from_chars(start, end, n).ec == std::errc())
                return m_events.number_integer(n);
        } else {
            std::uint64_t n = 0;
            if (std::from_chars(start, end, n).ec == std::errc())
                return m_events.number_unsigned(n);
        }
    }
    const std::string lexeme(start, end);
    const double x = toDouble(lexeme);
    if (!std::isfinite(x))
        return failAtByte(offset(end), "number overflow");
    return m_events.number_float(x, lexeme);
}

// A token out of place: the fault is placed past it, or where it stops being a token.
bool Parser::unexpected(const char* why)
{
    return failAtByte(tokenPosition(m_at), why);
}

std::size_t Parser::tokenPosition(const char* at)
{
    if (at == m_end)
        return offset(at) + 1;
    const char* end = nullptr;
    bool integral = true;
    std::string scratch;
    switch (*at) {
    case '"':
        end = scanString(at + 1, scratch);
        break;
    case 't':
        end = scanWord(at, "true");
        break;
    case 'f':
        end = scanWord(at, "false");
        break;
    case 'n':
        end = scanWord(at, "null");
        break;
    default:
        if (*at == '-' || isDigit(*at))
            end = scanNumber(at, integral);
        else
            return offset(at) + 1;
    }
    return end ? offset(end) : offset(m_fault) + 1;
}

// The string from after its opening quote into out; past its closing quote.
const char* Parser::scanString(const char* at, std::string& out)
{
    out.clear();
    const char* run = at;
    for (;;) {
        at = plainEnd(at, m_end);
        if (at == m_end)
            return fault(at, "a string without its closing quote");
        const auto c = static_cast<unsigned char>(*at);
        if (c == '"') {
            out.append(run, at);
            return at + 1;
        }
        if (c == '\\') {
            out.append(run, at);
            at = scanEscape(at + 1, out);
            if (!at)
                return nullptr;
            run = at;
        } else if (c < 0x20) {
            return fault(at, "a control character not escaped");
        } else {
            at = scanCharacter(at);
            if (!at)
                return nullptr;
        }
    }
}

const char* Parser::scanEscape(const char* at, std::string& out)
{
    if (at == m_end)
        return fault(at, "an escape cut short");
    switch (*at) {
    case '"':
    case '\\':
    case '/':
        out += *at;
        return at + 1;
    case 'b':
        out += '\b';
        return at + 1;
    case 'f':
        out += '\f';
        return at + 1;
    case 'n':
        out += '\n';
        return at + 1;
    case 'r':
        out += '\r';
        return at + 1;
    case 't':
        out += '\t';
        return at + 1;
    case 'u':
        return scanUnicode(at + 1, out);
    default:
        return fault(at, "an escape JSON does not have");
    }
}

// \u and four hex digits; a high surrogate must have its low one after it.
const char* Parser::scanUnicode(const char* at, std::string& out)
{
    std::uint32_t c = 0;
    at = scanHex(at, c);
    if (!at)
        return nullptr;
    if (c >= 0xdc00 && c <= 0xdfff)
        return fault(at - 1, "a low surrogate alone");
    if (c >= 0xd800 && c <= 0xdbff) {
        if (at == m_end || *at != '\\')
            return fault(at, "a high surrogate alone");
        if (++at == m_end || *at != 'u')
            return fault(at, "a high surrogate alone");
        std::uint32_t low = 0;
        at = scanHex(at + 1, low);
        if (!at)
            return nullptr;
        if (low < 0xdc00 || low > 0xdfff)
            return fault(at - 1, "a high surrogate alone");
        c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
    }
    appendCodePoint(out, c);
    return at;
}

const char* Parser::scanHex(const char* at, std::uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i, ++at) {
        const int digit = at == m_end ? -1 : hexDigit(*at);
        if (digit < 0)
            return fault(at, "\\u without four hex digits");
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return at;
}

// One multi-byte character, checked as UTF-8 allows it: no overlong form, no surrogate, nothing
// past U+10FFFF.
const char* Parser::scanCharacter(const char* at)
{
    const auto c = static_cast<unsigned char>(*at);
    int more = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (c >= 0xc2 && c <= 0xdf)
        more = 1;
    else if (c == 0xe0)
        more = 2, low = 0xa0;
    else if (c == 0xed)
        more = 2, high = 0x9f;
    else if (c >= 0xe1 && c <= 0xef)
        more = 2;
    else if (c == 0xf0)
        more = 3, low = 0x90;
    else if (c == 0xf4)
        more = 3, high = 0x8f;
    else if (c >= 0xf1 && c <= 0xf3)
        more = 3;
    else
        return fault(at, "ill-formed UTF-8");
    for (++at; more > 0; --more, ++at) {
        const auto next = at == m_end ? 0 : static_cast<unsigned char>(*at);
        if (next < low || next > high)
            return fault(at, "ill-formed UTF-8");
        low = 0x80;
        high = 0xbf;
    }
    return at;
}

const char* Parser::scanNumber(const char* at, bool& integral)
{
    const auto digits = [this](const char* p) {
        while (p != m_end && isDigit(*p))
            ++p;
        return p;
    };
    if (*at == '-')
        ++at;
    if (at == m_end || !isDigit(*at))
        return fault(at, "a digit expected");
    at = *at == '0' ? at + 1 : digits(at);
    integral = true;
    if (at != m_end && *at == '.') {
        integral = false;
        if (++at == m_end || !isDigit(*at))
            return fault(at, "a digit expected after the point");
        at = digits(at);
    }
    if (at != m_end && (*at == 'e' || *at == 'E')) {
        integral = false;
        if (++at != m_end && (*at == '+' || *at == '-'))
            ++at;
        if (at == m_end || !isDigit(*at))
            return fault(at, "a digit expected in the exponent");
        at = digits(at);
    }
    return at;
}

const char* Parser::scanWord(const char* at, std::string_view word)
{
    for (const char c : word) {
        if (at == m_end || *at != c)
            return fault(at, "a word JSON does not have");
        ++at;
    }
    return at;
}

} // namespace

bool parseJson(std::string_view bytes, JsonEvents& events)
{
    return Parser(bytes, events).run();
}

} // namespace core
