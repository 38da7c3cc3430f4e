#include "mainwindow/tape/TapeMarkup.h"

#include <QRegularExpression>

namespace TapeMarkup {

Row parse(const QString& rowText)
{
    Row row;
    QString text = rowText;
    if (text.startsWith(QLatin1String("<RC"), Qt::CaseInsensitive)) {
        const QString tag = text.left(5).toUpper();
        if (tag == QLatin1String("<RC1>"))
            row.colour = TagColour::Red;
        else if (tag == QLatin1String("<RC2>"))
            row.colour = TagColour::Blue;
        else if (tag == QLatin1String("<RC3>"))
            row.colour = TagColour::Green;
        text.remove(0, 5);
    }
    static const QRegularExpression boldSwitch(QStringLiteral("</?B>"),
                                               QRegularExpression::CaseInsensitiveOption);
    row.pieces = text.split(boldSwitch, Qt::KeepEmptyParts);
    row.plain = row.pieces.join(QString());
    return row;
}

}  // namespace TapeMarkup
