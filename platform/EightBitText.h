#pragma once

#include <QByteArray>
#include <QString>

// The system code page of 8-bit text files and registry texts. On this platform that is
// UTF-8; bytes that are not valid UTF-8 are read as Latin-1 instead, so that no byte is
// ever lost to a replacement character.
namespace EightBitText {
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
} // namespace EightBitText
