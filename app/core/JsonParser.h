#pragma once

// A JSON reader (RFC 8259) that tells what it meets as it goes, one event a value, and builds
// nothing: a list file is taken straight into the list, without a tree of the whole document.
// It takes and refuses what the JSON library of the writer takes and refuses, a UTF-8 byte
// order mark at the start and a NUL byte taken as the end included, and reports the same events
// in the same order, a fault at the same byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// What the reader meets. Each event goes on (true) or stops the reading (false). A string or
// a key is the reader's own, for the taker to move from or swap with.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;

    virtual bool null() = 0;
    virtual bool boolean(bool value) = 0;
    virtual bool number_integer(std::int64_t value) = 0;                    // a negative integer that fits
    virtual bool number_unsigned(std::uint64_t value) = 0;                  // an integer of no sign that fits
    virtual bool number_float(double value, const std::string& lexeme) = 0; // any other number
    virtual bool string(std::string& value) = 0;
    virtual bool start_object(std::size_t elements) = 0; // elements: not known, the largest size_t
    virtual bool end_object() = 0;
    virtual bool start_array(std::size_t elements) = 0;
    virtual bool end_array() = 0;
    virtual bool key(std::string& value) = 0;
    // byte: where the document stopped being JSON, counted from 1: the byte that is wrong, or
    // the last of a token out of place; for a document cut short, one past its end.
    virtual bool parse_error(std::size_t byte, const std::string& why) = 0;
};

// Reads one JSON value from the bytes, with nothing after it but whitespace. False where an
// event stopped it, or the parse_error event's answer.
bool parseJson(std::string_view bytes, JsonEvents& events);

} // namespace core
