/*
 * Keeps one area window through SingleWindow: instance() builds one of the area kind when needed,
 * whose opening runs before it is shown.
 */
#include "geometry/Window_Area.h"

#include "controls/SingleWindow.h"

namespace {
SingleWindow<Window_Area> gArea;
}   // namespace

Window_Area::Window_Area() : GeometryWindow(Geometry::areaKind()) {}

Window_Area& Window_Area::instance()
{
    return gArea.instance([] { return new Window_Area(); },
                          [](Window_Area& w) {
                              w.Event_Open();
                              w.Show();
                          });
}

Window_Area* Window_Area::existing() { return gArea.existing(); }
