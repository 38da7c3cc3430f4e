#pragma once

// UTF-8 bytes as text, every character kept.  QString::fromUtf8 drops a
// byte-order mark (U+FEFF) at the start of what it is given; a stored name
// or setting that begins with that character would lose it on every read.

#include <QByteArrayView>
#include <QString>

namespace Utf8Text {

// The characters of `bytes`, a leading U+FEFF included.  A sequence that is
// not UTF-8 reads as U+FFFD, as QString::fromUtf8 reads it.
QString decode(QByteArrayView bytes);

// The text of a whole file: one byte-order mark at its very start belongs to
// the file and is dropped; everything after it is kept, a second U+FEFF
// included.
QString decodeFile(QByteArrayView bytes);

// Whether `bytes` are UTF-8 throughout, as the decoder reads it: no
// overlong form, no surrogate, nothing above U+10FFFF, no sequence cut
// short (at the end included).  Text of ASCII is checked eight bytes at a
// time.
bool isValid(QByteArrayView bytes);

}   // namespace Utf8Text
