/*
 * Runs one store count on a background task's thread and reports whether it finished.
 */
#include "analyzer/tally/ServerTallyRun.h"
#include "analyzer/import/BackgroundTask.h"

namespace quilvo {

bool CountOnServer(QWidget *owner, const StoreTalliesOpener &opener,
                   const std::function<void(StoreTallies &store)> &count)
{
    BackgroundTask task(owner, {QStringLiteral("ｻｰﾊﾞｰ集計中"), QStringLiteral("ｻｰﾊﾞｰで集計しています"),
                                QStringLiteral("集計中...................")});
    return task.run([&] {
        // The cancel check holds task by reference; the store dies when this lambda returns,
        // before task does.
        const std::unique_ptr<StoreTallies> store = opener([&task] { return task.cancelled(); });
        count(*store);
    });
}

} // namespace quilvo
