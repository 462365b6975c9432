// server-list-bench HTTP_PORT DATABASE [RUNS]: times the list window's reads of
// a server's list (ClickHouseListRows) in every sort column both ways: the
// first page, Ctrl+End (the last page), a jump to the middle and to random
// places (each jump in a list of its own, so no page is at hand and the
// list's sample is taken by the first of them, as when a window opens), and
// the page after one at hand. Medians of RUNS (default 3) of each figure, in
// seconds, and the queries each took. The server on 127.0.0.1 is the caller's.
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/store/ClickHouseCondition.h"
#include "analyzer/store/ClickHouseListRows.h"
#include "analyzer/store/ClickHouseServerList.h"
#include "analyzer/store/ClickHouseTable.h"
#include "common/ErrorReport.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace quilvo;

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Figure {
    std::vector<double> seconds;
    qint64 queries = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: server-list-bench HTTP_PORT DATABASE [RUNS]\n");
        return 2;
    }
    ClickHouseEndpoint endpoint;
    endpoint.port = std::atoi(argv[1]);
    endpoint.database = QString::fromUtf8(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    try {
        const auto server = OpenServerList(endpoint);
        const std::string table = ClickHouseTable(endpoint).readName();
        const qint64 rows = server->countRecords({});
        std::printf("%lld rows on %s\n", static_cast<long long>(rows), qPrintable(server->location()));
        std::mt19937_64 random(1);
        std::printf("%-16s %-4s %10s %10s %10s %10s %10s  (seconds, median of %d; queries)\n", "column", "way",
                    "first", "Ctrl+End", "middle", "random", "next page", runs);
        for (const QString &column : LogColumnNames()) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                const ListSortTerm sort{QLatin1Char('[') + column + QLatin1Char(']'), order};
                Figure first, last, middle, anywhere, next;
                const auto time = [&](Figure &figure, qint64 index, ClickHouseListRows *list = nullptr) {
                    std::unique_ptr<ClickHouseListRows> own;
                    if (!list) {
                        own = std::make_unique<ClickHouseListRows>(endpoint, table, ClickHouseCondition({}), sort,
                                                                   rows, ClickHouseListRows::Sizes{});
                        list = own.get();
                    }
                    const qint64 before = list->queriesRun();
                    QElapsedTimer timer;
                    timer.start();
                    if (list->row(index).isEmpty())
                        throw StepError(QStringLiteral("no row %1").arg(index));
                    figure.seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
                    figure.queries = list->queriesRun() - before;
                };
                for (int run = 0; run < runs; ++run) {
                    time(first, 0);
                    time(last, rows - 1);
                    time(middle, rows / 2);
                    const qint64 place = qint64(random() % quint64(rows));
                    time(anywhere, place);
                    ClickHouseListRows list(endpoint, table, ClickHouseCondition({}), sort, rows, {});
                    list.row(place);
                    time(next, std::min(rows - 1, (place / ClickHouseListRows::kPageRows + 1) *
                                                      ClickHouseListRows::kPageRows),
                         &list);
                }
                std::printf("%-16s %-4s", qPrintable(column), order == Qt::AscendingOrder ? "asc" : "desc");
                for (const Figure *figure : {&first, &last, &middle, &anywhere, &next})
                    std::printf(" %6.3f (%lld)", Median(figure->seconds), static_cast<long long>(figure->queries));
                std::printf("\n");
                std::fflush(stdout);
            }
        }
    } catch (const StepError &error) {
        std::fprintf(stderr, "server-list-bench: %s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
