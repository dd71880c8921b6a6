#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

enum class IconKind {
    // command toolbar
    Books,
    Star,
    Chat,
    Clipboard,
    WrongSheet,
    Backup,
    Restore,
    Upgrade,
    Headset,
    Cart,
    Help,
    // page toolbar
    Eye,
    EyeOff,
    Redo,
    Submit,
    ZoomIn,
    ZoomOut,
    FullScreen,
    ExitFullScreen,
    // closing a window of results
    CloseWindow,
    // exam-room bottom bar
    PreviousQuestion,
    NextQuestion,
    Calculator,
    HandIn,
};

// How an icon is inked: line for outlines, accent and alert for filled details,
// onAccent for marks drawn on top of an accent fill. stroke is in units of the
// 24×24 grid every icon is designed on.
struct IconInk {
    QColor line;
    QColor accent;
    QColor alert;
    QColor onAccent;
    qreal stroke = 1.8;
};

void drawIcon(QPainter& p, IconKind kind, const QRectF& box, const IconInk& ink);
