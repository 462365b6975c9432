#pragma once
// Column numbers of a cross table whose columns are numbers (a time unit's
// values): 0.. in order of first appearance.
#include "analyzer/tally/CrossAxis.h"
#include <functional>
#include <unordered_map>
#include <vector>

namespace quilvo {

class ValueColumns {
public:
    // Rows arrive mostly in time order: the previous value's number is reused.
    int column(int value)
    {
        if (m_lastColumn < 0 || value != m_lastValue) {
            m_lastColumn = lookUp(value);
            m_lastValue = value;
        }
        return m_lastColumn;
    }
    bool empty() const { return m_values.empty(); }
    // Each column of other numbered as a column of this one.
    std::vector<int> adopt(const ValueColumns &other);
    // Columns ordered by value, headed by heading(value).
    CrossAxis axis(const std::function<QString(int)> &heading) const;

private:
    int lookUp(int value);

    std::unordered_map<int, int> m_columns; // value -> column
    std::vector<int> m_values;              // column -> value
    int m_lastValue = 0;
    int m_lastColumn = -1;
};

} // namespace quilvo
