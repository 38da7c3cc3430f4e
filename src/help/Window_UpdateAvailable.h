#pragma once

// "Abacor Online Update": tells the user that a newer version has been
// published, with the running, latest stable and latest prerelease
// versions and links to the program's page.  427 x 280, fixed size, modal;
// OK or Return closes it, Escape does not.
//
// Public API (the main window's update check uses it):
//   Window_UpdateAvailable::instance()   the one window, created on first use
//   Window_UpdateAvailable::ShowModal()  shows it through DialogService and
//                                        ends it when it closes
//   Window_UpdateAvailable::ShowVersions(stableCode, prereleaseCode)
//                                        fills the labels of the latest stable
//                                        and prerelease versions from the
//                                        version file's two codes
//                                        ("040300300", "040300203") and shows
//                                        it modally
//
// The window keeps its controls to itself; each carries its member's name
// as its object name ("Label_AvailableVersion", "Label_AvailableBeta").

#include <QDialog>
#include <QPointer>

class LinkLabel;
class QLabel;
class QPushButton;

class Window_UpdateAvailable : public QDialog {
    Q_OBJECT
public:
    static Window_UpdateAvailable& instance();
    static void ShowModal();
    static void ShowVersions(const QString& stableCode, const QString& prereleaseCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit Window_UpdateAvailable(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label_CurrentVersion = nullptr;
    QLabel* Label_AvailableVersion = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    LinkLabel* LinkLabel1 = nullptr;
    LinkLabel* LinkLabel2 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QLabel* Label_AvailableBeta = nullptr;
    QLabel* Label8 = nullptr;

    void CreateControls();
    void Label_CurrentVersion_Open();
};
