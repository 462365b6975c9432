#pragma once
// The row values of one log line as every log format stores them: the line
// taken as UTF-8 (decoded from code page 932 when it is not valid UTF-8),
// each text cut to its column width, the status replaced by its text and the
// bytes read as a number.
#include "analyzer/logdb/RowSink.h"
#include <array>
#include <string>
#include <string_view>

namespace quilvo {

class AccessTime;

class LogRowBuilder {
public:
    // The texts of a row, views into the line decode() returned.
    struct Texts {
        std::string_view client;
        std::string_view user;
        std::string_view method;
        std::string_view url;
        std::string_view parameters;
        std::string_view status; // a known code becomes its descriptive text
        std::string_view bytes;  // a sign and digits give the number, any other text 0
    };

    // Call first for each line: the line itself when it is ASCII or valid
    // UTF-8, else its code page 932 bytes decoded; valid until the next call.
    std::string_view decode(std::string_view line);
    void setAccessTime(const AccessTime &time);
    // Cuts texts into the row (client, user, URL, parameters 255 bytes, method
    // 50, status 128, in code page 932 bytes). Throws LineError when the bytes
    // do not fit a 64-bit signed integer.
    void store(const Texts &texts);
    // Valid until the next decode() or store().
    const LogRow &row() const { return m_row; }

private:
    // AnsiLeft of value into the scratch buffer of slot when it is not ASCII.
    std::string_view cut(std::string_view value, int width, std::size_t slot);

    LogRow m_row;
    bool m_lineIsAscii = true;
    std::string m_decoded;                   // the line in UTF-8 when it came as code page 932
    std::array<std::string, 6> m_cutScratch; // AnsiLeft results of non-ASCII values, one per cut column
    char m_time[20] = {};                    // "YYYY-MM-DD HH:MM:SS"
};

} // namespace quilvo
