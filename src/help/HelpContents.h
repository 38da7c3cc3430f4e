#pragma once

// The help contents file "toc.inc": one topic per line, fields split at "~":
//   key~caption~(unused)~child count
// A line whose child count is above 0 is followed at once by that many child
// lines; a child line may in turn announce children of its own (three levels
// below the root in all; the count of a third-level line is not read).
//
// HelpContents::parse turns the text into the list of nodes the help window
// adds to its tree, in the order they are added.  It needs no window.

#include <QList>
#include <QString>

class QIODevice;

struct HelpNode {
    enum class Icon { ClosedBook, Page };

    QString parentKey;   // "Root" for a top-level topic
    QString key;         // also the node's tag and the page's anchor
    QString caption;
    Icon icon = Icon::Page;

    bool operator==(const HelpNode&) const = default;
};

namespace HelpContents {

// The key and caption of the tree's root row.
inline constexpr const char* kRootKey = "Root";
inline constexpr const char* kRootCaption = "Abacor Help";

// The nodes described by the contents text, in the order they are added.
// Top-level lines with an empty caption are skipped whole (their count is not
// read); lines with an empty key add nothing (and neither do the child lines
// they announce); a count that announces more lines than remain stops at the
// end of the text.  Line ends "\n", "\r\n" and "\r" are all accepted.
QList<HelpNode> parse(const QString& text);

// Reads the file (UTF-8) and parses it.  A file that cannot be opened gives
// no nodes.
QList<HelpNode> readFile(const QString& path);

// The child count field: the number at the start of the text, cut toward
// zero; text that does not start with a number gives 0 ("2.9" gives 2,
// "-1" gives -1, "many" gives 0).
int childCount(const QString& field);

}   // namespace HelpContents
