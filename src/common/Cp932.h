#pragma once
// Code page 932 (Microsoft's Shift-JIS table), the system's own text form:
// every conversion to or from it goes through here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quilvo {

// Bytes of text in code page 932; a character the code page lacks becomes "?".
QByteArray toCp932(QStringView text);
// Text of code page 932 bytes; an invalid sequence becomes U+FFFD.
QString fromCp932(QByteArrayView bytes);
// Bytes one code point takes in code page 932: 1 or 2. A code point the code
// page lacks counts 2, as a double-byte character would.
int Cp932Width(char32_t codePoint);
// True when the code point maps to code page 932 and back unchanged.
bool IsCp932Char(char32_t codePoint);

// Text of one line of a log file: UTF-8 when the bytes are valid UTF-8,
// otherwise code page 932.
QString DecodeLogText(QByteArrayView bytes);

} // namespace quilvo
