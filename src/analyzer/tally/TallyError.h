#pragma once
// A tally's failure told in the user's words: the description is the cause in
// Japanese with the technical text after it, as the windows report it; the
// technical text and its number stay apart for the command line, which names
// the cause in its own words.
#include "common/ErrorReport.h"
#include <QString>

namespace quilvo {

class TallyError : public StepError {
public:
    TallyError(const QString &words, const QString &technical, int technicalNumber = 0)
        : StepError(words + QStringLiteral("\n(") + technical + QLatin1Char(')'), file_error::kCauseInDescription),
          m_technical(technical), m_technicalNumber(technicalNumber)
    {
    }
    const QString &technical() const { return m_technical; }
    // The number of the failure under it (an SQLite code), 0 when the technical text is the whole cause.
    int technicalNumber() const { return m_technicalNumber; }

private:
    QString m_technical;
    int m_technicalNumber;
};

} // namespace quilvo
