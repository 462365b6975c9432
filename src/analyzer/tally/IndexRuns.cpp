#include "analyzer/tally/IndexRuns.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/tally/TallyQuery.h"
#include "analyzer/tally/TallyTexts.h"
#include "analyzer/tally/TallySource.h"

namespace quilvo {

void IndexRuns::walk(TallySource &source, const QString &column, const IndexWalkRange &range, qint64 rowidLimit,
                     ValueFilter *values)
{
    // At most one entry per rowid below the limit. Growing the list would copy
    // it and touch twice its pages; the reserve is address space until used.
    m_rowids.reserve(size_t(rowidLimit));
    const size_t rowids = m_rowids.size();
    const size_t runs = m_runs.size();
    const size_t texts = m_texts.size();
    const size_t groupRun = m_groupRun;
    const auto rewind = [&] {
        m_rowids.resize(rowids);
        m_runs.resize(runs);
        m_texts.resize(texts);
        m_groupRun = groupRun;
    };
    auto add = [this, &column, rowidLimit, values](const IndexEntry &entry) {
        const qint64 rowid = entry.rowid;
        if (rowid < 0 || rowid >= rowidLimit || (values != nullptr && !values->keeps(entry.text)))
            return;
        const std::string_view text = entry.text.value_or(std::string_view());
        if (m_runs.empty() || text != runText(m_runs.back())) {
            const std::string_view groupText = m_runs.empty() ? std::string_view() : runText(m_runs[m_groupRun]);
            const int order = m_runs.empty() ? 1
                                             : CompareNocase(int(text.size()), text.data(), int(groupText.size()),
                                                             groupText.data());
            // The groups rely on the walk's order, which SQLite does not promise for a scan.
            if (order < 0)
                throw IndexOrderError(column);
            const bool startsGroup = order != 0;
            m_runs.push_back({m_rowids.size(), m_texts.size(), text.size(), startsGroup});
            m_texts.append(text);
            if (startsGroup)
                m_groupRun = m_runs.size() - 1;
        }
        m_rowids.push_back(quint32(rowid));
    };
    WalkIndexEntries(source, column, range, add, rewind);
}

} // namespace quilvo
