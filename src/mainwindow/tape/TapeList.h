#pragma once

// The main window's tape (Listbox_Tape): one column of rows in the tape-row
// markup ("<RC0>".."<RC3>" colour tag, "<B>"/"</B>" bold switches), newest at
// the bottom, painted by TapeRowDelegate.  Rows are plain text, never rich
// text.  Backed by a list model so that appending stays cheap on a tape of
// 100,000 rows.

#include <QListView>
#include <QStringList>

class TapeModel;
class TapeRowDelegate;

class TapeList : public QListView {
    Q_OBJECT
public:
    explicit TapeList(QWidget* parent = nullptr);

    int RowCount() const;
    QString rowText(int row) const;
    QStringList rows() const;
    bool isRowSelected(int row) const;

    void AddRow(const QString& text);
    void addRows(const QStringList& rows);   // one model insert for all
    void RemoveAllRows();
    void setRows(const QStringList& rows);   // replaces every row

    // Scrolls so the newest row is in view (ScrollPosition = LastIndex).
    void scrollToNewest();

    // The text size rows start from before shrinking, in px; 0 (the
    // default) means the system's default size, painted at 12 px.
    int TextSize() const;
    void setTextSize(int px);

    // The tape's font: "Consolas" or "Menlo" when installed, else the
    // system's fixed-width font.  Applied by the constructor.
    static QFont tapeFont();

    TapeModel* tapeModel() const { return model_; }
    TapeRowDelegate* rowDelegate() const { return delegate_; }

private:
    TapeModel* model_ = nullptr;
    TapeRowDelegate* delegate_ = nullptr;
};
