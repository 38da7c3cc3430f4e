#pragma once

// Pictures of what a test drove, saved for a person to look at: one file
// <screenshot folder>/<name>.png each (TestEnv::screenshotDir()).

#include <QString>

class QImage;
class QWidget;

namespace WindowTestKit {

// Renders `widget` and saves it; returns the file's path, or "" when the
// picture could not be saved.
QString screenshot(QWidget* widget, const QString& name);
// Saves a picture the test made itself (a page, a composed view).
QString screenshot(const QImage& picture, const QString& name);

}   // namespace WindowTestKit
