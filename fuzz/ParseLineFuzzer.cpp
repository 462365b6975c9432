// libFuzzer harness: the line parser on arbitrary bytes. A LineError is the
// expected answer to a malformed line; any other exception, a crash, a
// sanitizer report or a stored row breaking the row contract is a fault.
#include "analyzer/import/LogLineParser.h"
#include "common/General.h"
#include <QByteArrayView>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace quilvo;

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "row contract broken: %s\n", what);
        std::abort();
    }
}

void checkValue(std::string_view value, int width, const char *what)
{
    const QByteArrayView bytes(value.data(), static_cast<qsizetype>(value.size()));
    require(bytes.isValidUtf8(), what);
    require(value.empty() || value.back() != ' ', what);
    require(AnsiLength(QString::fromUtf8(bytes)) <= width, what);
}

void checkRow(const LogRow &row)
{
    checkValue(row.clientAddress, 255, "client address");
    checkValue(row.userName, 255, "user name");
    checkValue(row.method, 50, "method");
    checkValue(row.url, 255, "URL");
    checkValue(row.parameters, 255, "parameters");
    checkValue(row.status, 128, "status");
    require(row.accessTime.size() == 19 && row.accessTime[4] == '-' && row.accessTime[10] == ' ', "access time");
    require(row.bytes >= -2147483648LL && row.bytes <= 2147483647LL, "bytes");
}

void parse(LogLineParser &parser, std::string_view line)
{
    try {
        if (parser.GetWebItem(line) == LogLineParser::Result::Stored)
            checkRow(parser.row());
    } catch (const LineError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static LogLineParser plain(QStringLiteral("+0900"), NotExtList());
    static LogLineParser homePagesOnly(
        QStringLiteral("-0330"),
        NotExtList::GetNotExtList(3, QString(), QStringLiteral("htm,html,asp,pl,cgi"), NotExtList()));
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    parse(plain, line);
    parse(homePagesOnly, line);
    return 0;
}
