#pragma once

#include "icons.h"

#include <QImage>
#include <QSize>
#include <QString>

enum class ButtonState { Normal, Hover, Pressed };
enum class TitleSymbol { Minimise, Maximise, Restore, Close };
enum class ExamTone { Primary, Secondary };

// Every button is `size` program pixels large and drawn at `scale` device pixels each.

// Command toolbar button: icon above a white caption on the teal toolbar band.
QImage toolButton(QSize size, const QString& caption, IconKind icon, ButtonState state,
                  qreal scale);

// Window title-bar button: a thin white symbol on the teal title band.
QImage titleButton(QSize size, TitleSymbol symbol, ButtonState state, qreal scale);

// Page toolbar button: small icon and dark caption on a light rounded face.
QImage pageButton(QSize size, const QString& caption, IconKind icon, ButtonState state,
                  qreal scale);

// Exam-room log-in and confirmation button: a large caption on a rounded face
// over the blue backdrop, corners left transparent. The primary tone is the
// inviting next step, the secondary one a quiet way back.
QImage examButton(QSize size, const QString& caption, ExamTone tone, ButtonState state,
                  qreal scale);

// Exam-room bottom bar button: icon and dark caption on a light rounded face
// over the sky-blue strip.
QImage examBarButton(QSize size, const QString& caption, IconKind icon, ButtonState state,
                     qreal scale);
