#pragma once

// The about box: the logo, "Abacor" and its version on a dark header with
// the "Check for update" link, links to the maker's web site and FAQ page,
// the copyright line and OK.  368 x 222, fixed size, modal.
//
// Public API:
//   Window_About::ShowModal()   creates the box, shows it modally through
//                               DialogService and ends it when it closes
//   Window_About::instance()    the one about box (created on first use);
//                               ShowModal uses it
//
// "Check for update" stores today's date as "UpdateLastChecked" and runs the
// main window's update check with messages; the box stays open.
//
// The box keeps its controls to itself; each carries its member's name as
// its object name.

#include <QDialog>
#include <QPointer>

class HeaderBand;
class HeaderLogo;
class LinkLabel;
class QLabel;
class QPushButton;

class Window_About : public QDialog {
    Q_OBJECT
public:
    static Window_About& instance();
    // Shows the box modally and returns when it is closed.
    static void ShowModal();

private:
    explicit Window_About(QWidget* parent = nullptr);

    QLabel* Label8 = nullptr;          // the copyright line
    LinkLabel* LinkLabel3 = nullptr;   // "F.A.Q."
    LinkLabel* LinkLabel2 = nullptr;   // the maker's web site
    QLabel* Label3 = nullptr;          // "Web:"
    HeaderBand* Canvas_Header = nullptr;
    LinkLabel* LinkLabel1 = nullptr;   // "Check for update"
    QLabel* Label7 = nullptr;          // "Abacor"
    QLabel* Label_Version = nullptr;
    HeaderLogo* Canvas_Logo = nullptr;
    QPushButton* PushButton1 = nullptr;   // OK

    void CreateControls();
    void Label_Version_Open();
    // The "Check for update" link's handler (runs on the mouse press).
    void LinkLabel1_MouseDown(int x, int y);
};
