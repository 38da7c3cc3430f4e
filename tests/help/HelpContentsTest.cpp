// The contents reader: small contents texts and the nodes they give.

#include "help/HelpContents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>

namespace {

using Icon = HelpNode::Icon;

// Builds an expected node, reading each text field as UTF-8.
HelpNode node(const char* parent, const char* key, const char* caption, Icon icon)
{
    return HelpNode{QString::fromUtf8(parent), QString::fromUtf8(key), QString::fromUtf8(caption), icon};
}

// One reader case: a name used as the test's suffix, the contents text, and the nodes expected in
// order.
struct ContentsCase {
    const char* name;
    const char* text;
    QList<HelpNode> expected;
};

class ContentsTable : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(ContentsTable, GivesTheNodesInOrder)
{
    const ContentsCase& c = GetParam();
    EXPECT_EQ(HelpContents::parse(QString::fromUtf8(c.text)), c.expected);
}

// Each line holds a key, a caption, a third field that these cases leave empty or fill with
// ignored text, and the count of child lines that follow, separated by "~". Top-level nodes get
// the parent "Root", and children get the key of the line that announced them. A count above zero
// gives a ClosedBook icon, and zero gives a Page. A second-level line's count takes the following
// lines as its own children.
INSTANTIATE_TEST_SUITE_P(
    Reader, ContentsTable,
    ::testing::Values(
        ContentsCase{"ThreeLevels",
                     "A~Alpha~~2\nA1~Alpha one~~0\nA2~Alpha two~~1\nA2x~Deep~~0\nB~Beta~~0\n",
                     {node("Root", "A", "Alpha", Icon::ClosedBook), node("A", "A1", "Alpha one", Icon::Page),
                      node("A", "A2", "Alpha two", Icon::ClosedBook), node("A2", "A2x", "Deep", Icon::Page),
                      node("Root", "B", "Beta", Icon::Page)}},
        // A top-level line without caption is skipped whole; its count is
        // not read, so the lines after it are top-level lines.
        ContentsCase{"MissingCaptionSkipsTheLineOnly",
                     "X~~~3\nA~Alpha~~0\nB~Beta~~0\nC~Gamma~~0\n",
                     {node("Root", "A", "Alpha", Icon::Page), node("Root", "B", "Beta", Icon::Page),
                      node("Root", "C", "Gamma", Icon::Page)}},
        // A child line's caption is not tested.
        ContentsCase{"ChildWithoutCaptionIsAdded",
                     "A~Alpha~~1\nA1~~~0\n",
                     {node("Root", "A", "Alpha", Icon::ClosedBook), node("A", "A1", "", Icon::Page)}},
        ContentsCase{"NonNumericCountIsZero",
                     "A~Alpha~~many\nB~Beta~~0\n",
                     {node("Root", "A", "Alpha", Icon::Page), node("Root", "B", "Beta", Icon::Page)}},
        ContentsCase{"NegativeCountIsZero",
                     "A~Alpha~~-1\nB~Beta~~0\n",
                     {node("Root", "A", "Alpha", Icon::Page), node("Root", "B", "Beta", Icon::Page)}},
        ContentsCase{"FractionalCountIsCut",
                     "A~Alpha~~2.9\nA1~One~~0\nA2~Two~~0\nB~Beta~~0\n",
                     {node("Root", "A", "Alpha", Icon::ClosedBook), node("A", "A1", "One", Icon::Page),
                      node("A", "A2", "Two", Icon::Page), node("Root", "B", "Beta", Icon::Page)}},
        // A count larger than the lines left stops at the end of the text.
        ContentsCase{"CountPastTheEndAtTopLevel",
                     "B~Beta~~0\nA~Alpha~~2",
                     {node("Root", "B", "Beta", Icon::Page), node("Root", "A", "Alpha", Icon::ClosedBook)}},
        ContentsCase{"CountPastTheEndAtSecondLevel",
                     "A~Alpha~~2\nA1~One~~5\nA1a~Deep~~0\n",
                     {node("Root", "A", "Alpha", Icon::ClosedBook), node("A", "A1", "One", Icon::ClosedBook),
                      node("A1", "A1a", "Deep", Icon::Page)}},
        // The count of a third-level line is not read.
        ContentsCase{"ThirdLevelCountIgnored",
                     "A~Alpha~~2\nA1~One~~1\nA1a~Deep~~4\nA2~Two~~0\n",
                     {node("Root", "A", "Alpha", Icon::ClosedBook), node("A", "A1", "One", Icon::ClosedBook),
                      node("A1", "A1a", "Deep", Icon::Page), node("A", "A2", "Two", Icon::Page)}},
        // A line without key adds nothing, and neither do the lines it announces.
        ContentsCase{"EmptyKeyAddsNothing",
                     "~Nameless~~1\nN1~Orphan~~0\nB~Beta~~0\n",
                     {node("Root", "B", "Beta", Icon::Page)}},
        ContentsCase{"WindowsAndOldMacLineEnds",
                     "A~Alpha~~1\r\nA1~One~~0\rB~Beta~~0\r\n",
                     {node("Root", "A", "Alpha", Icon::ClosedBook), node("A", "A1", "One", Icon::Page),
                      node("Root", "B", "Beta", Icon::Page)}},
        ContentsCase{"ExtraFieldsIgnored", "A~Alpha~x~0~more~fields\n", {node("Root", "A", "Alpha", Icon::Page)}},
        ContentsCase{"NothingToAdd", "\n~~~\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// childCount takes the number at the field's start. Leading space and a sign are accepted, and a
// fraction is cut toward zero (-2.5 gives -2). An exponent is applied (1e1 gives 10), and text or
// a bare ".5" gives 0. A value past the int range is clamped to 2147483647. Negative results are
// kept here, although parse treats them as zero.
TEST(HelpContents, ChildCountReadsTheLeadingNumber)
{
    const struct {
        const char* field;
        int count;
    } rows[] = {{"3", 3},       {" 2", 2},   {"2.9", 2}, {"-1", -1}, {"-2.5", -2}, {"+4", 4},
                {"5 lines", 5}, {"many", 0}, {"", 0},    {".5", 0},  {"1e1", 10},  {"99999999999", 2147483647}};
    for (const auto& r : rows)
        EXPECT_EQ(HelpContents::childCount(QString::fromUtf8(r.field)), r.count) << r.field;
}

// The written caption holds non-ASCII letters and signs that readFile must decode as UTF-8. A path
// that does not exist yields an empty list.
TEST(HelpContents, ReadFileDecodesUtf8AndMissingFileGivesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("toc.inc"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("Conv~Conversi\u00F3n \u00D7 \u00F7~~0\n").toUtf8());
    f.close();

    const QList<HelpNode> nodes = HelpContents::readFile(path);
    ASSERT_EQ(nodes.size(), 1);
    EXPECT_EQ(nodes[0].caption, QStringLiteral("Conversi\u00F3n \u00D7 \u00F7"));
    EXPECT_TRUE(HelpContents::readFile(dir.filePath(QStringLiteral("absent.inc"))).isEmpty());
}

}   // namespace
