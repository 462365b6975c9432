#pragma once
// Turns the lines of an IIS W3C extended log into the row values of the log
// table, the same values the NCSA line of the same request gives.
#include "analyzer/import/LogRowBuilder.h"
#include "analyzer/import/W3cFieldLayout.h"
#include "analyzer/state/NotExtList.h"
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

class W3cLineParser {
public:
    // utcOffsetText: "+hhmm" / "-hhmm", the local offset the UTC times are
    // shifted into. Throws std::invalid_argument when it is not that form.
    W3cLineParser(const QString &utcOffsetText, NotExtList exclusions);

    enum class Result { Stored, Excluded, Directive };

    // line: the raw bytes of one line without surrounding spaces (UTF-8 when
    // valid, else code page 932). A line beginning with "#" is a directive;
    // #Fields sets the layout of the lines after it. Other lines hold the
    // layout's fields separated by single spaces; "-" is an empty field.
    // Throws LineError when the line has no readable layout, another number
    // of fields or a bad date or time. On Stored, row() holds the row values;
    // its views stay valid until the next call.
    Result parse(std::string_view line);
    const LogRow &row() const { return m_builder.row(); }

private:
    // The field of the current line, empty when the layout lacks it or it is "-".
    std::string_view field(W3cFieldLayout::Field which) const;
    // cs-username as the NCSA line keeps it: "-" stays, "+" is IIS's space.
    std::string_view userName();
    void readAccessTime();

    LogRowBuilder m_builder;
    NotExtList m_exclusions;
    int m_shift = 0; // minutes from UTC into the local zone
    W3cFieldLayout m_layout;
    bool m_haveLayout = false;
    std::vector<std::string_view> m_fields; // of the current line
    std::string m_user;                     // the user name with spaces restored
};

} // namespace quilvo
