/*
 * Reads a date, with an optional time and zone, into milliseconds since 1970 in UTC. Parse moves a
 * Reader over the text from left to right, checks each range before using the value, and then
 * counts days with DaysFromCivil. Text left over at the end makes the whole parse fail.
 */
#include "AD/DateTimeText.h"

#include <cctype>

namespace AD {

namespace {

class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}
    bool end() const { return i_ == s_.size(); }
    char peek() const { return end() ? '\0' : s_[i_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    // Exactly n digits.
    bool digits(int n, int* out) {
        int v = 0;
        for (int k = 0; k < n; ++k) {
            // On failure the digits already read stay consumed and *out is not written, so callers
            // give up at once.
            if (end() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) return false;
            v = v * 10 + (s_[i_++] - '0');
        }
        *out = v;
        return true;
    }

private:
    const std::string& s_;
    size_t i_ = 0;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too: January of year 0 becomes year -1, in era -1.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 in this count: era 4 gives 584388 and the day within
    // it 135080, so the result is 0.
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

std::optional<double> DateTimeText::Parse(const std::string& aText) {
    Reader r(aText);
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!r.digits(4, &y)) return std::nullopt;
    char sep = r.peek();
    if (sep != '-' && sep != '/') return std::nullopt;
    r.take(sep);
    if (!r.digits(2, &mo) || !r.take(sep) || !r.digits(2, &d)) return std::nullopt;
    // The month is tested first because DaysInMonth uses it as an index.
    if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return std::nullopt;
    if (r.take('T') || r.take(' ')) {
        if (!r.digits(2, &h) || !r.take(':') || !r.digits(2, &mi)) return std::nullopt;
        if (r.take(':')) {
            if (!r.digits(2, &s)) return std::nullopt;
            if (r.take('.')) {
                int frac = 0, n = 0;
                while (std::isdigit(static_cast<unsigned char>(r.peek()))) {
                    int digit;
                    r.digits(1, &digit);
                    // Digits past the third are read but cut off: ".1239" gives 123.
                    if (n < 3) frac = frac * 10 + digit;
                    ++n;
                }
                if (n == 0) return std::nullopt;
                // Pads short fractions to milliseconds: ".5" becomes 500.
                for (int k = n; k < 3; ++k) frac *= 10;
                ms = frac;
            }
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    }
    int offset = 0;  // minutes east of UTC
    // Without a zone the offset stays 0 and the time is taken as UTC.
    if (r.take('Z')) {
    } else if (r.peek() == '+' || r.peek() == '-') {
        int sign = r.peek() == '-' ? -1 : 1;
        r.take(r.peek());
        int oh, om;
        if (!r.digits(2, &oh)) return std::nullopt;
        r.take(':');
        if (!r.digits(2, &om) || oh > 23 || om > 59) return std::nullopt;
        offset = sign * (oh * 60 + om);
    }
    if (!r.end()) return std::nullopt;
    // East of UTC is ahead, so the offset is subtracted: 02:00+02:00 is midnight UTC.
    double minutes = static_cast<double>(DaysFromCivil(y, mo, d)) * 1440 + h * 60 + mi - offset;
    return minutes * 60000 + s * 1000 + ms;
}

}  // namespace AD
