#pragma once
// A stand-in for convlog.exe: a shell script that records each run's
// arguments, one line per run (tab-separated), beside itself in calls.txt.
#include <QString>
#include <QStringList>

namespace quilvo::test {

class StandInConvlog {
public:
    // Writes directory/convlog.exe; each run sleeps seconds before it records its end.
    explicit StandInConvlog(const QString &directory, double seconds = 0);
    QString directory() const { return m_directory; }
    // One entry per run, in order: the arguments it was given.
    QList<QStringList> runs() const;
    // "begin" and "end" markers of every run, in the order they happened.
    QStringList events() const;

private:
    QString m_directory;
};

} // namespace quilvo::test
