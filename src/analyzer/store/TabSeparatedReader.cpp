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
    for (const char c : piece) {
        if (m_stopped)
            return false;
        if (m_escape) {
            m_field += Unescaped(c);
            m_escape = false;
        } else if (c == '\\') {
            m_escape = true;
        } else if (c == '\t') {
            m_fields.push_back(std::move(m_field));
            m_field.clear();
        } else if (c == '\n') {
            m_fields.push_back(std::move(m_field));
            m_field.clear();
            m_stopped = !m_onRow(m_fields);
            m_fields.clear();
        } else {
            m_field += c;
        }
    }
    return !m_stopped;
}

} // namespace quilvo
