#pragma once

// The two pictures on the loan window's chart tabs, drawn in code in two
// sizes (16 and 32 logical pixels square), with transparency around them.

#include <QPixmap>

namespace LoanPictures {

// A pie of three slices: red, blue and green.
QPixmap pie(int size, qreal dpr = 1.0);
// Two axes with four blue points joined by a line.
QPixmap lineChart(int size, qreal dpr = 1.0);

}  // namespace LoanPictures
