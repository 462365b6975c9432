/*
 * Asks for an address, parses it and opens the store it names, handing back a connection only when
 * each step has succeeded. Unusable input ends in a message box; errors from reading the password
 * or opening the store go through RunWithErrorBox.
 */
#include "analyzer/shell/ServerConnect.h"
#include "analyzer/import/BackgroundTask.h"
#include "analyzer/import/CommandSteps.h"
#include "analyzer/store/ClickHousePassword.h"
#include "analyzer/store/ClickHouseStore.h"
#include "analyzer/store/StoreLocation.h"
#include "common/ErrorReport.h"
#include "common/General.h"
#include "common/Prompt.h"

namespace quilvo {

namespace {
constexpr int kStopOk = 10;
const QString kConnectTitle = QStringLiteral("ｻｰﾊﾞｰに接続");
} // namespace

std::optional<ServerConnection> AskServerConnection(QWidget &parent)
{
    const std::optional<QString> text =
        prompt().input(kConnectTitle, QStringLiteral("接続先 (clickhouse://ﾕｰｻﾞｰ@ﾎｽﾄ:ﾎﾟｰﾄ/ﾃﾞｰﾀﾍﾞｰｽ)"),
                       QStringLiteral("clickhouse://default@127.0.0.1:8123/default"));
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    QString error;
    const std::optional<StoreLocation> location = ParseStoreLocation(text->trimmed(), error);
    // An address can parse and still not be a ClickHouse one, so null covers two cases: the
    // parser's error is shown when parsing failed, the fixed text when it gave another kind of
    // location.
    const ClickHouseEndpoint *endpoint = location ? std::get_if<ClickHouseEndpoint>(&*location) : nullptr;
    if (!endpoint) {
        ShowMsg(kServerErrorTitle,
                location ? QStringLiteral("clickhouse:// で始まる接続先を入力してください。") : error, kStopOk);
        return std::nullopt;
    }
    ServerConnection connection{*endpoint, ClickHouseLocationText(*endpoint), nullptr};
    // Filled only after the store has opened, so an error or a cancel leaves it empty.
    std::optional<ServerConnection> opened;
    RunWithErrorBox(kServerErrorTitle, [&] {
        connection.endpoint.password = ReadClickHousePassword({});
        BackgroundTask task(&parent, {kConnectTitle, QStringLiteral("ｻｰﾊﾞｰに接続しています"), connection.location});
        const CancelCheck cancelled = [&task] { return task.cancelled(); };
        if (task.run([&] { connection.store = OpenClickHouseStore(connection.endpoint, cancelled); })) {
            // The check asks a task that ends here.
            connection.store->setCancelCheck({});
            opened = std::move(connection);
        }
    });
    return opened;
}

} // namespace quilvo
