#pragma once

class QLabel;
class QString;
class QWidget;

// Pictures laid behind a window's controls.
namespace Backdrop {
// A picture of the interface folder stretched over the whole of `parent`, behind its other
// children, letting the mouse through to `parent`.
QLabel* picture(QWidget* parent, const QString& name);
// Keeps `child` the size of its parent from now on.
void fillParent(QWidget* child);
}  // namespace Backdrop
