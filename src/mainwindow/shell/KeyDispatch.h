#pragma once

// The main window's keys as an exception boundary.  Every key handler runs
// inside run(), below Qt's signal and event frames, which an exception must
// not cross: a failure (a number beyond the number type's range, pasted or
// computed) ends the press where it failed and is reported like the
// application's last-resort boundary reports it (the notice titled
// "Error"); the window goes on.
//
// A key pressed in code inside another key's handler (the plus key pressed
// by the equals key) runs inside run() too.  Its failure must still end the
// outer press, as it always has: run() keeps it, and pressInCode() throws it
// again in the pressing code.  A kept failure that no code threw again (a
// key pressed in code some other way) is reported when the outermost press
// ends.

#include <exception>
#include <functional>

class KeyDispatch {
public:
    // Runs one key's handler.
    void run(const std::function<void()>& handler);
    // Makes a press in code (`press` raises the key's click, whose handler
    // runs inside run()) and throws again the failure that ended it.
    void pressInCode(const std::function<void()>& press);

private:
    int mDepth = 0;
    std::exception_ptr mInner;
};
