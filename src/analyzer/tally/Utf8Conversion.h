#pragma once
// UTF-8 texts made QStrings on a thread of their own, while the caller goes
// on with other work (a sort of the same texts): hundreds of thousands of
// headings take as long as that sort.
#include <QString>
#include <string_view>
#include <thread>
#include <vector>

namespace quilvo {

class Utf8Conversion {
public:
    // texts must stay valid until take().
    explicit Utf8Conversion(std::vector<std::string_view> texts);
    ~Utf8Conversion();
    Utf8Conversion(const Utf8Conversion &) = delete;
    Utf8Conversion &operator=(const Utf8Conversion &) = delete;

    // The strings, in the order of the texts; waits for them.
    std::vector<QString> take();

private:
    std::vector<std::string_view> m_texts;
    std::vector<QString> m_strings;
    std::thread m_thread;
};

} // namespace quilvo
