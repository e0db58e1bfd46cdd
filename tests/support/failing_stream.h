#pragma once

#include <ostream>
#include <streambuf>

namespace tilvane::testing {

// A stream buffer that accepts the first limit bytes and then fails, like a
// disk that fills up midway.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::streamsize limit) : left(limit) {}
    std::streamsize written = 0;

protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        if (left <= 0) return traits_type::eof();
        --left;
        ++written;
        return ch;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        const std::streamsize taken = n < left ? n : left;
        left -= taken;
        written += taken;
        return taken;
    }

private:
    std::streamsize left;
};

class FailingStream : public std::ostream {
public:
    explicit FailingStream(std::streamsize limit) : std::ostream(nullptr), buffer(limit) { rdbuf(&buffer); }

private:
    FailingBuffer buffer;
};

}  // namespace tilvane::testing
