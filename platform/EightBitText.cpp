/*
 * Turns text into bytes and back: encode always gives UTF-8, and decode reads UTF-8.
 */
#include "platform/EightBitText.h"

#include <QStringDecoder>

namespace EightBitText {

QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid sequence sends the whole input through Latin-1, one character per byte.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QByteArray encode(const QString& text) {
    return text.toUtf8();
}

} // namespace EightBitText
