/*
 * next() scales a designed length by a ratio kept between calls. The ratio is taken afresh from
 * the window only when the window's length or arrangement differs from what the last step left.
 * settled() and forget() clear the kept step.
 */
#include "mainwindow/shell/PaneStep.h"

#include <cmath>

int PaneStep::next(int current, int designedNow, int designedWanted)
{
    if (designedNow <= 0)
        return current;
    // Example: current 600 with designed 500 gives a scale of 1.2; a wanted design of 400 then
    // gives 480.
    if (current != mLength || designedNow != mDesigned || mScale <= 0.0)
        mScale = double(current) / designedNow;
    mLength = int(std::lround(mScale * designedWanted));
    mDesigned = designedWanted;
    return mLength;
}

void PaneStep::settled(int actual)
{
    if (actual != mLength)
        forget();
}

void PaneStep::forget()
{
    mLength = -1;
    mDesigned = -1;
}
