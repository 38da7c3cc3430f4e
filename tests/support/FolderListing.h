#pragma once

// Every name below a folder, for the tests that check what a step made
// there: one a line, sorted, each link with its target.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <string>

inline std::string everythingBelow(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo name(it.next());
        names << name.filePath() + (name.isSymLink() ? QStringLiteral(" -> ") + name.symLinkTarget() : QString());
    }
    names.sort();
    return names.join(QLatin1Char('\n')).toStdString();
}
