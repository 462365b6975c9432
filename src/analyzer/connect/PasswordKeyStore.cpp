/*
 * Keeps passwords in the desktop's key store through QtKeychain, with a copy of each written one
 * in a hash of this process. read answers from the hash when it can and otherwise runs a job;
 * write and forget change the hash at once and then run theirs. RunJob sets each job against a
 * timer, and the first of the two to fire gives the answer.
 */
#include "analyzer/connect/PasswordKeyStore.h"
#include "common/ErrorReport.h"
#include <QHash>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace quilvo {

namespace {

const QString kService = QStringLiteral("Quilvo ClickHouse");

// Only the window thread asks, so the session's memory needs no lock.
QHash<QString, QString> &SessionPasswords()
{
    // One hash for the whole process: a password written through one PasswordKeyStore object is
    // found by any other.
    static QHash<QString, QString> passwords;
    return passwords;
}

// The job's type decides two cases: only a read job has a password to take, and a missing entry is
// success for a delete but NotFound otherwise.
PasswordKeyStore::Answer AnswerOf(const QKeychain::Job &job)
{
    PasswordKeyStore::Answer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.outcome = PasswordKeyStore::Outcome::Done;
        if (const auto *read = qobject_cast<const QKeychain::ReadPasswordJob *>(&job))
            answer.password = read->textData();
        break;
    case QKeychain::EntryNotFound:
        answer.outcome = qobject_cast<const QKeychain::DeletePasswordJob *>(&job) ? PasswordKeyStore::Outcome::Done
                                                                                  : PasswordKeyStore::Outcome::NotFound;
        break;
    default:
        answer.outcome = PasswordKeyStore::Outcome::Unavailable;
        answer.detail = job.errorString();
        break;
    }
    return answer;
}

// Starts job and calls done once: with its answer, or Unavailable when it takes longer than kTimeout.
// The job deletes itself when it finishes, also after it was given up.
void RunJob(PasswordKeyStore &owner, QKeychain::Job *job, PasswordKeyStore::Done done)
{
    using Outcome = PasswordKeyStore::Outcome;
    // No plain-text file beside the key store: a password never lands in a settings file.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    // The job's callback and the timer's share this one Done. If the timer answers at 15 s and the
    // job finishes at 20 s, the job finds it empty and does nothing.
    auto pending = std::make_shared<PasswordKeyStore::Done>(std::move(done));
    auto finish = [pending](const PasswordKeyStore::Answer &answer) {
        if (!*pending)
            return;
        // Taken out and emptied before the call, because done may run an event loop in which the
        // other callback fires.
        const PasswordKeyStore::Done call = std::move(*pending);
        *pending = nullptr;
        call(answer);
    };
    // With owner as the context of both callbacks, destroying it drops them, and done is then not
    // called.
    QObject::connect(job, &QKeychain::Job::finished, &owner,
                     [finish](QKeychain::Job *finished) { finish(AnswerOf(*finished)); });
    QTimer::singleShot(PasswordKeyStore::kTimeout, &owner, [finish] {
        finish({Outcome::Unavailable,
                {},
                QStringLiteral("the key store did not answer within %1 s").arg(PasswordKeyStore::kTimeout.count())});
    });
    job->start();
}

} // namespace

// Database and cluster are not part of the key, so they share one password per user, host and
// port.
QString PasswordKeyStore::KeyOf(const ClickHouseEndpoint &endpoint)
{
    return endpoint.user + QLatin1Char('@') + endpoint.host.toLower() + QLatin1Char(':') +
           QString::number(endpoint.port);
}

void PasswordKeyStore::read(const QString &key, Done done)
{
    if (const auto kept = SessionPasswords().constFind(key); kept != SessionPasswords().constEnd()) {
        const QString password = *kept;
        // Deferred to the event loop so that done runs after read has returned, just as it does
        // with a job.
        QTimer::singleShot(0, this, [done = std::move(done), password] { done({Outcome::Session, password, {}}); });
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    RunJob(*this, job, std::move(done));
}

void PasswordKeyStore::write(const QString &key, const QString &password, Done done)
{
    // Stays in the hash even when the job fails, which is what keeps the password for the session.
    SessionPasswords().insert(key, password);
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(password);
    RunJob(*this, job, std::move(done));
}

void PasswordKeyStore::forget(const QString &key, Done done)
{
    SessionPasswords().remove(key);
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    RunJob(*this, job, std::move(done));
}

QString SessionOnlyNotice(const QString &detail)
{
    return ErrorReportText(QStringLiteral("ﾊﾟｽﾜｰﾄﾞを保管するｷｰｽﾄｱが使えないため、ﾊﾟｽﾜｰﾄﾞは保存できません。"
                                          "このﾌﾟﾛｸﾞﾗﾑを終了するまでの間だけ記憶します。"),
                           detail);
}

} // namespace quilvo
