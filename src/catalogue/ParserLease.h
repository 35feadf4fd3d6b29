#pragma once

#include <chrono>
#include <memory>
#include <simdjson.h>

// A JSON parser for one answer, lent from a spare kept between answers. A parser's working
// buffers (the structural index, four bytes per byte of the answer, and the unescaped texts) are
// as large as the largest answer it read; a fresh parser for every answer filled fresh memory,
// one page fault per 4 KiB, which on some machines cost more than the rest of reading a large
// answer. The spare is the parser last given back; it goes a while after that, so a large answer's
// buffers do not stay with the process once answers stop coming. Answers read at the same time
// each get a parser; one of them is kept.
class ParserLease
{
public:
    ParserLease();
    // Gives the parser back: it becomes the spare when there is none.
    ~ParserLease();
    ParserLease(const ParserLease &) = delete;
    ParserLease &operator=(const ParserLease &) = delete;

    simdjson::ondemand::parser &operator*() const { return *m_parser; }
    simdjson::ondemand::parser *operator->() const { return m_parser.get(); }

    // Drops the spare at once, as the wait after its return would.
    static void dropSpare();
    // Whether a spare is kept now.
    static bool hasSpare();
    // How long a spare is kept after its return (30 s unless set).
    static void setIdleLifetime(std::chrono::milliseconds lifetime);

private:
    std::unique_ptr<simdjson::ondemand::parser> m_parser;
};
