#pragma once
// Turns the lines of an IIS W3C extended log into the row values of the log
// table, the same values the NCSA line of the same request gives.
#include "analyzer/import/LogLineParser.h"
#include "analyzer/import/LogRowBuilder.h"
#include "analyzer/import/W3cHeader.h"
#include "analyzer/state/NotExtList.h"
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

// A line under no layout that can give rows: every later line until another
// #Fields would fail alike, so the file is asked about once, not line by line.
class W3cLayoutError : public LineError {
public:
    using LineError::LineError;
};

class W3cLineParser {
public:
    // utcOffsetText: "+hhmm" / "-hhmm", the local offset the UTC times are
    // shifted into. Throws std::invalid_argument when it is not that form.
    W3cLineParser(const QString &utcOffsetText, NotExtList exclusions);

    enum class Result { Stored, Excluded, Directive };

    // line: the raw bytes of one line without surrounding spaces (UTF-8 when
    // valid, else code page 932). A line beginning with "#" is a directive;
    // #Fields sets the layout of the lines after it, #Date their day when the
    // layout has no date (a time more than twelve hours before the line above
    // it under the same #Date is on the next day). Other lines hold the
    // layout's fields separated by single spaces; "-" is an empty field.
    // Throws W3cLayoutError when the header gives no usable layout, LineError
    // when the line has another number of fields or a bad date or time. On
    // Stored, row() holds the row values; its views stay valid until the next call.
    Result parse(std::string_view line);
    const LogRow &row() const { return m_builder.row(); }

private:
    // The field of the current line, empty when the layout lacks it or it is "-".
    std::string_view field(W3cFieldLayout::Field which) const;
    // cs-username as the NCSA line keeps it: "-" stays, "+" is IIS's space.
    std::string_view userName();
    void readAccessTime();
    // Days after the #Date day the clock time at secondOfDay is on.
    int daysAfterDirective(int secondOfDay);

    LogRowBuilder m_builder;
    NotExtList m_exclusions;
    int m_shift = 0; // minutes from UTC into the local zone
    W3cHeader m_header;
    // Lines dated by #Date: the directive counted from, the last clock time
    // in seconds of the day (-1 before the first) and the midnights passed.
    int m_dayDirective = -1;
    int m_lastSecond = -1;
    int m_daysAfter = 0;
    std::vector<std::string_view> m_fields; // of the current line
    std::string m_user;                     // the user name with spaces restored
};

} // namespace quilvo
