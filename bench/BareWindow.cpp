// A bare Qt Widgets window of the main window's size: what the program's
// start-up is measured beside (bench_program_startup).  Writes "shown" once
// the window has been painted.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (mPainted)
            return;
        mPainted = true;
        QTimer::singleShot(0, [] {
            std::puts("shown");
            std::fflush(stdout);
        });
    }

private:
    bool mPainted = false;
};

}   // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(549, 356);
    window.show();
    return app.exec();
}
