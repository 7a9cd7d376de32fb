#pragma once

#include <QPixmap>

namespace vora {

// The program's own pictures, drawn rather than shipped as files.
namespace Emblem {

QPixmap authority(int size); // a round seal for the splash and the about box
QPixmap program(int size);   // the program's mark, also the window icon

} // namespace Emblem
} // namespace vora
