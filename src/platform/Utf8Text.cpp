#include "platform/Utf8Text.h"

#include <QStringDecoder>

namespace Utf8Text {

QString decode(QByteArrayView bytes)
{
    // Without ConvertInitialBom the decoder treats a leading U+FEFF as a
    // byte-order mark and drops it.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString decodeFile(QByteArrayView bytes)
{
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(QByteArrayView(kBom, 3)))
        bytes = bytes.sliced(3);
    return decode(bytes);
}

}  // namespace Utf8Text
