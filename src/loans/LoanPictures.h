#pragma once

// The pictures of the loan window drawn in code, with transparency around
// them: the two on the chart tabs (16 and 32 logical pixels square) and the
// five on the profile keys and the Print key (32 logical pixels square).

#include <QPixmap>

namespace LoanPictures {

// A pie of three slices: red, blue and green.
QPixmap pie(int size, qreal dpr = 1.0);
// Two axes with four blue points joined by a line.
QPixmap lineChart(int size, qreal dpr = 1.0);

// A green disc with a white plus.
QPixmap addKey(qreal dpr = 1.0);
// A white text box with a text cursor near its left end.
QPixmap renameKey(qreal dpr = 1.0);
// A red disc with a white minus.
QPixmap removeKey(qreal dpr = 1.0);
// A disk drive seen from slightly above, with its platter and a light.
QPixmap backupRestoreKey(qreal dpr = 1.0);
// A grey printer with a sheet going in at the top and one coming out.
QPixmap printKey(qreal dpr = 1.0);
inline constexpr int kKeyPictureSide = 32;

}   // namespace LoanPictures
