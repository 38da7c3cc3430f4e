#pragma once

// The page view of the help window.  Pages inside the help folder open in
// the view itself; links to anywhere else go to the desktop's handler
// through DialogService; a link with an empty address opens nothing.

#include <QTextBrowser>
#include <QUrl>

class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the page at `url` (a file address, with an optional anchor).
    void LoadURL(const QUrl& url);
    // The address given to the last LoadURL, or of the last followed link.
    QUrl lastLoaded() const { return mLastLoaded; }

private:
    void followLink(const QUrl& link);

    QUrl mLastLoaded;
};
