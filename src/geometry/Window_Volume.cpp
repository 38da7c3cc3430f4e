/*
 * Keeps one volume window in a file-level SingleWindow holder; instance() passes it a builder and
 * a lambda that runs Event_Open and then Show, while existing() only looks.
 */
#include "geometry/Window_Volume.h"

#include "controls/SingleWindow.h"

namespace {
SingleWindow<Window_Volume> gVolume;
}   // namespace

Window_Volume::Window_Volume() : GeometryWindow(Geometry::volumeKind()) {}

Window_Volume& Window_Volume::instance()
{
    return gVolume.instance([] { return new Window_Volume(); },
                            [](Window_Volume& w) {
                                w.Event_Open();
                                w.Show();
                            });
}

Window_Volume* Window_Volume::existing() { return gVolume.existing(); }
