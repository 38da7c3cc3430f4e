#pragma once

// The two captions of a key or a tab: Text, the second-function Text2, and
// Second choosing which one is shown.  Both start as "Untitled" in quotes,
// so a control nobody gave a caption shows that it has none.

#include <QString>

class TwoCaptions {
public:
    const QString& text() const { return mText1; }
    const QString& text2() const { return mText2; }
    bool second() const { return mSecond; }
    const QString& shown() const { return mSecond ? mText2 : mText1; }

    void setText(const QString& s) { mText1 = s; }
    void setText2(const QString& s) { mText2 = s; }
    void setSecond(bool v) { mSecond = v; }

private:
    QString mText1 = QStringLiteral("\"Untitled\"");
    QString mText2 = QStringLiteral("\"Untitled\"");
    bool mSecond = false;
};
