#pragma once

// The accessor of a window class with at most one open window at a time.
//
//   namespace { SingleWindow<Window_Loans> gLoans; }
//   Window_Loans& Window_Loans::instance()
//   {
//       return gLoans.instance([] { return new Window_Loans(); },
//                              [](Window_Loans& w) { w.Event_Open(); w.show(); });
//   }
//   Window_Loans* Window_Loans::existing() { return gLoans.existing(); }
//
// `instance` hands out the open window, or makes one with `make`, registers
// it and only then runs `open` on it: the opening code, and anything it
// calls that asks for the window, gets this one rather than making a
// second.  When `open` throws, the window is dropped (deleted later, once
// the event loop runs) and the exception passes on; the next call makes a
// new window.  The window leaves the accessor when it is destroyed, or
// earlier through `release`.

#include <QPointer>

#include <utility>

template <class W>
class SingleWindow {
public:
    // The open window, or nullptr.
    W* existing() const { return mWindow.data(); }

    template <class Make, class Open>
    W& instance(Make&& make, Open&& open)
    {
        if (!mWindow) {
            W* window = make();
            mWindow = window;
            try {
                open(*window);
            } catch (...) {
                mWindow = nullptr;
                window->deleteLater();
                throw;
            }
        }
        return *mWindow;
    }

    // Forgets `window` when it is the registered one: a window that has
    // closed is not handed out while it waits to be destroyed.
    void release(const W* window)
    {
        if (mWindow == window)
            mWindow = nullptr;
    }

    template <class Make>
    W& instance(Make&& make)
    {
        return instance(std::forward<Make>(make), [](W&) {});
    }

private:
    QPointer<W> mWindow;
};
