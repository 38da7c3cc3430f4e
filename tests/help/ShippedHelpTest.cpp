// The help files that ship with the program: the contents file and the
// pages must fit together and give the main window what it relies on.

#include "help/HelpContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// Reads a shipped help file as UTF-8. A failed open is recorded as a test failure, but the read
// still goes on and gives an empty string, so the later checks fail instead of the test stopping
// here.
QString readText(const QString& name)
{
    QFile f(QStringLiteral(ABACOR_HELP_SOURCE_DIR "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The rows a tree of these nodes shows with the given nodes expanded (the
// root row first).
QStringList shownKeys(const QList<HelpNode>& nodes, const QSet<QString>& expanded)
{
    QStringList rows;
    // Depth first, in the order of `nodes`: a key is listed, and its children are visited only
    // when the key is in `expanded`. For example, with Root expanded and A a child of Root that is
    // not expanded, the rows are Root, A, and A's children are not listed.
    std::function<void(const QString&)> walk = [&](const QString& key) {
        rows << key;
        if (!expanded.contains(key))
            return;
        for (const HelpNode& n : nodes)
            if (n.parentKey == key)
                walk(n.key);
    };
    walk(QStringLiteral("Root"));
    return rows;
}

// Keys must differ and none may be "Root", because `shownKeys` starts its walk from that name as
// the tree's own root row.
TEST(ShippedHelp, KeysAreUniqueAndEachHasItsAnchor)
{
    const QList<HelpNode> nodes = HelpContents::parse(readText(QStringLiteral("toc.inc")));
    const QString page = readText(QStringLiteral("index.html"));
    // More than 20 nodes keeps an empty or cut-short parse from letting the loop pass without
    // checking anything.
    ASSERT_GT(nodes.size(), 20);
    QSet<QString> keys;
    for (const HelpNode& n : nodes) {
        EXPECT_FALSE(n.caption.isEmpty()) << n.key.toStdString();
        EXPECT_NE(n.key, QStringLiteral("Root"));
        EXPECT_FALSE(keys.contains(n.key)) << "twice: " << n.key.toStdString();
        keys.insert(n.key);
        EXPECT_TRUE(page.contains(QStringLiteral("<a name=\"%1\"></a>").arg(n.key)))
            << "no anchor for " << n.key.toStdString();
    }
}

TEST(ShippedHelp, EveryLinkInsideThePagesLeadsToAnAnchor)
{
    const QString page = readText(QStringLiteral("index.html"));
    // Captures the text between "#" and the closing quote, so only links within the page are
    // checked. Links to other addresses do not match.
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    // The loop's increment counts every match, and the check below needs at least one, so a page
    // without links cannot pass unnoticed.
    for (auto it = link.globalMatch(page); it.hasNext(); ++links) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(page.contains(QStringLiteral("<a name=\"%1\"></a>").arg(target))) << target.toStdString();
    }
    EXPECT_GT(links, 0);
}

TEST(ShippedHelp, KeyboardEquivalentsIsRowTenOnceMenuButtonsAndHelpAreOpen)
{
    const QList<HelpNode> nodes = HelpContents::parse(readText(QStringLiteral("toc.inc")));
    auto hasChildren = [&](const QString& key) {
        return std::any_of(nodes.begin(), nodes.end(), [&](const HelpNode& n) { return n.parentKey == key; });
    };
    // Both must be books, or expanding them would not change which rows are shown.
    EXPECT_TRUE(hasChildren(QStringLiteral("MenuButtons")));
    EXPECT_TRUE(hasChildren(QStringLiteral("Help")));

    // Rows count from zero with the root row at 0, so row 10 is the eleventh row shown when Root,
    // MenuButtons and Help are open.
    const QStringList rows =
        shownKeys(nodes, {QStringLiteral("Root"), QStringLiteral("MenuButtons"), QStringLiteral("Help")});
    ASSERT_GT(rows.size(), 10);
    EXPECT_EQ(rows.at(10), QStringLiteral("KeyboardEquivalents"));
}

TEST(ShippedHelp, PagesHoldNoUnfinishedText)
{
    const QString page = readText(QStringLiteral("index.html"));
    static const QRegularExpression placeholder(QStringLiteral("@[A-Z_]+@|TODO|lorem"),
                                                QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(page.contains(placeholder));
}

}   // namespace
