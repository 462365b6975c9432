#pragma once
// Each test gets its own temporary directory and settings location, so no
// test touches the user's settings store or temporary files.
#include <QTemporaryDir>
#include <QString>

namespace quilvo::test {

class TestEnvironment {
public:
    TestEnvironment();   // points QSettings (user and system scope) into a fresh temp dir
    QString path() const { return m_dir.path(); }
    // Directory path with a trailing "/".
    QString dir() const { return m_dir.path() + QLatin1Char('/'); }
private:
    QTemporaryDir m_dir;
};

} // namespace quilvo::test
