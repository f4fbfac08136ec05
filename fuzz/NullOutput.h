#pragma once
#include <ostream>
#include <streambuf>

// An output stream that keeps nothing and counts what it was given, so the
// writers can be run on any input without the text piling up in memory.
class CNullOutput : public std::ostream {
public:
    CNullOutput() : std::ostream(&counter) {}
    unsigned long long Count() const { return counter.count; }

private:
    struct Counter : std::streambuf {
        unsigned long long count = 0;
        int_type overflow(int_type c) override
        {
            ++count;
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char*, std::streamsize n) override
        {
            count += static_cast<unsigned long long>(n);
            return n;
        }
    };
    Counter counter;
};
