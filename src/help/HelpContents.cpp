/*
 * Turns the help contents text into a flat list of HelpNode records in the order the tree adds
 * them. LineReader evens out line ends and hands out lines one at a time, and splitLine cuts each
 * one into key, caption and count. parse reads a top-level line, then as many child lines as its
 * count announces, and for each child as many leaf lines as that child's count. readFile only
 * opens the file and decodes it as UTF-8 before parsing.
 */
#include "help/HelpContents.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace HelpContents {

namespace {

// One contents line taken apart.  Missing fields read as empty text.
struct Line {
    QString key;
    QString caption;
    QString count;
};

Line splitLine(const QString& text)
{
    const QStringList f = text.split(QLatin1Char('~'));
    Line line;
    line.key = f.value(0);
    line.caption = f.value(1);
    // Field 2 is skipped: "a~b~c~3" gives count "3", while "a~b" leaves the count empty.
    line.count = f.value(3);
    return line;
}

// Hands out the lines of the text one at a time; empty when none is left.
class LineReader {
public:
    explicit LineReader(const QString& text)
    {
        QString t = text;
        // Pairs must go before lone "\r", or each "\r\n" would become two line ends with an empty
        // line between them.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        mLines = t.split(QLatin1Char('\n'));
        // A final line end does not start one more (empty) line.
        if (!mLines.isEmpty() && mLines.last().isEmpty())
            mLines.removeLast();
    }
    bool atEnd() const { return mNext >= mLines.size(); }
    Line next() { return splitLine(mLines.at(mNext++)); }

private:
    QStringList mLines;
    qsizetype mNext = 0;
};

void add(QList<HelpNode>& out, const QString& parent, const Line& line, HelpNode::Icon icon)
{
    if (line.key.isEmpty())
        return;
    out.append(HelpNode{parent, line.key, line.caption, icon});
}

}   // namespace

int childCount(const QString& field)
{
    // Only a number at the start counts and whatever follows is ignored, so "3 topics" reads 3 and
    // "1.5e1" reads 15.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(field);
    if (!m.hasMatch())
        return 0;
    const double value = m.captured(0).trimmed().toDouble();
    // Infinite or NaN results read 0 instead of reaching the int clamp below.
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    // Values beyond int range clamp to its limits, so "5e9" gives the largest int.
    if (cut > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (cut < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(cut);
}

QList<HelpNode> parse(const QString& text)
{
    QList<HelpNode> nodes;
    const QString root = QString::fromLatin1(kRootKey);
    LineReader reader(text);
    while (!reader.atEnd()) {
        const Line top = reader.next();
        // The count is never read here, so the children a captionless line announces are read as
        // top-level lines.
        if (top.caption.isEmpty())
            continue;
        const int n = childCount(top.count);
        if (n <= 0) {
            add(nodes, root, top, HelpNode::Icon::Page);
            continue;
        }
        add(nodes, root, top, HelpNode::Icon::ClosedBook);
        // Child lines whose parent added no node (an empty key) are read and
        // dropped: they have nowhere to go in the tree.
        const bool keep = !top.key.isEmpty();
        // Checking atEnd stops a count larger than the lines left from reading past the text.
        for (int i = 0; i < n && !reader.atEnd(); ++i) {
            const Line child = reader.next();
            const int m = childCount(child.count);
            if (m <= 0) {
                if (keep)
                    add(nodes, top.key, child, HelpNode::Icon::Page);
                continue;
            }
            if (keep)
                add(nodes, top.key, child, HelpNode::Icon::ClosedBook);
            const bool keepChild = keep && !child.key.isEmpty();
            // A leaf's own count is never read, so any lines it announces come back as the next
            // children or top-level lines.
            for (int j = 0; j < m && !reader.atEnd(); ++j) {
                const Line leaf = reader.next();
                if (keepChild)
                    add(nodes, child.key, leaf, HelpNode::Icon::Page);
            }
        }
    }
    return nodes;
}

QList<HelpNode> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

}   // namespace HelpContents
