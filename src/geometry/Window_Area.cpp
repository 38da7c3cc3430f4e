#include "geometry/Window_Area.h"

QPointer<Window_Area> Window_Area::s_instance;

Window_Area::Window_Area() : GeometryWindow(Geometry::areaKind()) {}

Window_Area* Window_Area::instance() { return single(s_instance); }

Window_Area* Window_Area::existing() { return s_instance; }
