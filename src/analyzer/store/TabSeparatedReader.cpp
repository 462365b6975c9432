#include "analyzer/store/TabSeparatedReader.h"

namespace quilvo {

namespace {

char Unescaped(char c)
{
    switch (c) {
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case '0':
        return '\0';
    default:
        return c; // \\ \' and any other escaped character stand for themselves
    }
}

// Where the next tab, line end or backslash is from pos, or the end of piece.
// A plain loop: find_first_of asks memchr about the three characters for
// every byte, which took half the time of reading a large answer.
size_t NextSpecial(std::string_view piece, size_t pos)
{
    for (; pos < piece.size(); ++pos) {
        const char c = piece[pos];
        if (c == '\t' || c == '\n' || c == '\\')
            break;
    }
    return pos;
}

} // namespace

void TabSeparatedReader::endField()
{
    if (++m_done == m_fields.size())
        m_fields.emplace_back();
    else
        m_fields[m_done].clear();
}

bool TabSeparatedReader::feed(std::string_view piece)
{
    size_t pos = 0;
    while (pos < piece.size() && !m_stopped) {
        std::string &field = m_fields[m_done];
        if (m_escape) {
            field += Unescaped(piece[pos++]);
            m_escape = false;
            continue;
        }
        // The bytes up to the next tab, line end or backslash are the field's as they are.
        const size_t end = NextSpecial(piece, pos);
        field.append(piece.substr(pos, end - pos));
        pos = end;
        if (pos == piece.size())
            break;
        const char c = piece[pos++];
        if (c == '\\') {
            m_escape = true;
            continue;
        }
        endField();
        if (c == '\n') {
            m_stopped = !m_onRow(TabSeparatedFields(m_fields.data(), m_done));
            m_done = 0;
            m_fields.front().clear();
        }
    }
    return !m_stopped;
}

} // namespace quilvo
