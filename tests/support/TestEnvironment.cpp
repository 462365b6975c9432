/*
 * Points the user and system scopes of QSettings, native and INI format alike, into the test's
 * temporary directory; QSettings objects made earlier keep their paths.
 */
#include "support/TestEnvironment.h"
#include <QSettings>

namespace quilvo::test {

TestEnvironment::TestEnvironment()
{
    const QString settings = m_dir.path() + QStringLiteral("/settings");
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settings + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, settings + QStringLiteral("/system"));
    }
}

} // namespace quilvo::test
