// A module that looks like the HTTP module of another build of the program:
// its entry point carries another number.

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int abacor_http_get_0() { return 0; }
