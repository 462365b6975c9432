// The side of a cross table counted by 64-bit keys, its names read apart:
// the axis the names' texts give, over the cells' own numbering, and none
// wherever the names and the cells could tell different groups.
#include "analyzer/tally/KeyedAxis.h"
#include <QtTest>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace quilvo;

namespace {

struct NameRow {
    quint64 key;
    std::string spelling;
    bool oneText;
    qint64 records;
};

struct CellRow {
    quint64 key;
    qint64 records;
};

struct Case {
    const char *name;
    std::vector<NameRow> names;
    std::vector<CellRow> cells;
    // The heading of each cell number, in the order the cells' keys first
    // came; nullopt: no axis.
    std::optional<QStringList> headingByCell;
};

// Many groups, their cells in the reverse order of their names: the tables grow several times.
Case ManyGroups()
{
    Case many{"many groups", {}, {}, QStringList()};
    constexpr int kGroups = 5000;
    for (int i = 0; i < kGroups; ++i)
        many.names.push_back({quint64(i) * 0x9e3779b97f4a7c15u, "/p" + std::to_string(10000 + i), true, 2});
    for (int i = kGroups; i-- > 0;) {
        many.cells.push_back({many.names[size_t(i)].key, 1});
        many.headingByCell->append(QString::fromStdString(many.names[size_t(i)].spelling));
    }
    for (int i = 0; i < kGroups; ++i)
        many.cells.push_back({many.names[size_t(i)].key, 1});
    return many;
}

const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases{
        {"names agree",
         {{10, "/b", true, 3}, {0, "/A", true, 2}, {30, "/a/x", true, 1}},
         {{30, 1}, {10, 2}, {0, 2}, {10, 1}},
         QStringList{"/a/x", "/b", "/A"}},
        {"nothing counted", {}, {}, QStringList()},
        {"a key shared by two texts", {{10, "/b", false, 3}, {20, "/A", true, 2}}, {{10, 3}, {20, 2}}, std::nullopt},
        {"a key named twice", {{10, "/b", true, 3}, {10, "/c", true, 2}}, {{10, 5}}, std::nullopt},
        {"a cell's key unnamed", {{10, "/b", true, 3}}, {{10, 3}, {20, 1}}, std::nullopt},
        {"a name without cells", {{10, "/b", true, 3}, {20, "/c", true, 1}}, {{10, 3}}, std::nullopt},
        {"records added between the queries",
         {{10, "/b", true, 4}, {20, "/c", true, 1}},
         {{10, 3}, {20, 1}},
         std::nullopt},
        {"one text under two keys", {{10, "/A", true, 1}, {20, "/a", true, 1}}, {{10, 1}, {20, 1}}, std::nullopt},
        ManyGroups(),
    };
    return cases;
}

// Feeds rows to feed a batch of the server's size at a time.
template <typename Row, typename Feed> void InBatches(const std::vector<Row> &rows, Feed feed)
{
    for (size_t at = 0; at < rows.size(); at += 64)
        feed(rows.data() + at, std::min<size_t>(64, rows.size() - at));
}

} // namespace

class KeyedAxisTest : public QObject {
    Q_OBJECT
private slots:
    void axis_data();
    void axis();
};

void KeyedAxisTest::axis_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < Cases().size(); ++i)
        QTest::newRow(Cases()[i].name) << int(i);
}

void KeyedAxisTest::axis()
{
    QFETCH(int, index);
    const Case &test = Cases()[size_t(index)];
    KeyedAxis side;
    std::vector<int> numbers;
    InBatches(test.cells, [&](const CellRow *rows, size_t count) {
        std::vector<quint64> keys;
        std::vector<qint64> records;
        for (size_t i = 0; i < count; ++i) {
            keys.push_back(rows[i].key);
            records.push_back(rows[i].records);
        }
        std::vector<int> ids(count);
        side.numberCells(keys.data(), records.data(), count, ids.data());
        numbers.insert(numbers.end(), ids.begin(), ids.end());
    });
    InBatches(test.names, [&](const NameRow *rows, size_t count) {
        std::vector<KeyedAxis::Name> names;
        for (size_t i = 0; i < count; ++i)
            names.push_back({rows[i].key, rows[i].spelling, rows[i].oneText, rows[i].records});
        side.addNames(names.data(), count);
    });
    side.orderNames();
    const std::optional<CrossAxis> axis = side.take();
    QCOMPARE(axis.has_value(), test.headingByCell.has_value());
    if (!axis)
        return;
    // Numbers 0.. in the order the cells' keys first came.
    std::vector<quint64> firstSeen;
    for (size_t i = 0; i < test.cells.size(); ++i) {
        if (std::find(firstSeen.begin(), firstSeen.end(), test.cells[i].key) == firstSeen.end())
            firstSeen.push_back(test.cells[i].key);
        QVERIFY(numbers[i] >= 0 && size_t(numbers[i]) < firstSeen.size());
        QCOMPARE(quint64(firstSeen[size_t(numbers[i])]), test.cells[i].key);
    }
    QCOMPARE(axis->position.size(), size_t(test.headingByCell->size()));
    QStringList byCell;
    for (const int position : axis->position)
        byCell.append(axis->headings.at(position));
    QCOMPARE(byCell, *test.headingByCell);
    // The headings ordered as NOCASE orders them, each once.
    QStringList ordered = axis->headings;
    std::sort(ordered.begin(), ordered.end(),
              [](const QString &a, const QString &b) { return a.toLower().toUtf8() < b.toLower().toUtf8(); });
    QCOMPARE(axis->headings, ordered);
    QCOMPARE(axis->headings.size(), test.headingByCell->size());
}

QTEST_APPLESS_MAIN(KeyedAxisTest)
#include "KeyedAxisTest.moc"
