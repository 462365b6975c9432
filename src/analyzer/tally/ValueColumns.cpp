/*
 * Numbers distinct values through a map and its inverse vector, which lookUp extends together;
 * axis then sorts the numbers by value without renumbering them.
 */
#include "analyzer/tally/ValueColumns.h"
#include <algorithm>

namespace quilvo {

int ValueColumns::lookUp(int value)
{
    // The size before insertion is the next free number; a known value keeps its own.
    const auto [at, added] = m_columns.try_emplace(value, int(m_values.size()));
    if (added)
        m_values.push_back(value);
    return at->second;
}

std::vector<int> ValueColumns::adopt(const ValueColumns &other)
{
    std::vector<int> columns;
    columns.reserve(other.m_values.size());
    for (const int value : other.m_values)
        columns.push_back(lookUp(value));
    return columns;
}

CrossAxis ValueColumns::axis(const std::function<QString(int)> &heading) const
{
    std::vector<int> columns(m_values.size());
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i] = int(i);
    std::sort(columns.begin(), columns.end(),
              [this](int a, int b) { return m_values[size_t(a)] < m_values[size_t(b)]; });
    CrossAxis axis;
    axis.position.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        // Values 2024, 2022, 2023 in columns 0, 1, 2 sort as columns 1, 2, 0, giving positions 2,
        // 0, 1.
        axis.position[size_t(columns[i])] = int(i);
        axis.headings.append(heading(m_values[size_t(columns[i])]));
    }
    return axis;
}

} // namespace quilvo
