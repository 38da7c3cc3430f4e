#include "geometry/Window_Volume.h"

QPointer<Window_Volume> Window_Volume::s_instance;

Window_Volume::Window_Volume() : GeometryWindow(Geometry::volumeKind()) {}

Window_Volume* Window_Volume::instance() { return single(s_instance); }

Window_Volume* Window_Volume::existing() { return s_instance; }
