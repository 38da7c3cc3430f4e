/*
 * Wraps QTextBrowser so that every link click reaches followLink. Links to local files load
 * through LoadURL, which also records the address; any other address goes to DialogService.
 */
#include "help/HelpViewer.h"

#include "platform/DialogService.h"

HelpViewer::HelpViewer(QWidget* parent) : QTextBrowser(parent)
{
    // The pages are written dark on white; they keep that look in dark mode.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    setPalette(pal);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
}

void HelpViewer::LoadURL(const QUrl& url)
{
    if (url.isEmpty())
        return;
    mLastLoaded = url;
    setSource(url);
}

void HelpViewer::followLink(const QUrl& link)
{
    if (link.isEmpty())
        return;
    // A relative link such as "#Tools" resolves against the page shown, so it stays in the same
    // help file.
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    if (target.isLocalFile()) {
        LoadURL(target);
        return;
    }
    DialogService::instance().openUrl(target);
}
