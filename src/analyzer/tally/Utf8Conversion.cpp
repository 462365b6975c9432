/*
 * Runs the whole conversion on a worker thread started by the constructor; take() joins it before
 * moving the strings out.
 */
#include "analyzer/tally/Utf8Conversion.h"

namespace quilvo {

Utf8Conversion::Utf8Conversion(std::vector<std::string_view> texts)
    : m_texts(std::move(texts)), m_strings(m_texts.size()), m_thread([this] {
          for (size_t i = 0; i < m_texts.size(); ++i)
              m_strings[i] = QString::fromUtf8(m_texts[i].data(), qsizetype(m_texts[i].size()));
      })
{
}

Utf8Conversion::~Utf8Conversion()
{
    // Still joinable only if take() never ran; destroying a joinable std::thread would terminate
    // the program.
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<QString> Utf8Conversion::take()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_strings);
}

} // namespace quilvo
