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

} // namespace

bool TabSeparatedReader::feed(std::string_view piece)
{
    size_t pos = 0;
    while (pos < piece.size() && !m_stopped) {
        if (m_escape) {
            m_field += Unescaped(piece[pos++]);
            m_escape = false;
            continue;
        }
        // The bytes up to the next tab, line end or backslash are the field's as they are.
        const size_t special = piece.find_first_of("\\\t\n", pos);
        const size_t end = special == std::string_view::npos ? piece.size() : special;
        m_field.append(piece.substr(pos, end - pos));
        pos = end;
        if (pos == piece.size())
            break;
        const char c = piece[pos++];
        if (c == '\\') {
            m_escape = true;
            continue;
        }
        m_fields.push_back(std::move(m_field));
        m_field.clear();
        if (c == '\n') {
            m_stopped = !m_onRow(m_fields);
            m_fields.clear();
        }
    }
    return !m_stopped;
}

} // namespace quilvo
