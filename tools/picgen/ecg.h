#pragma once

#include <QImage>
#include <QSize>

// Twelve-lead tracing (3×4 leads plus a lead II rhythm strip) with ST elevation
// in II, III and aVF and reciprocal depression in I and aVL.
QImage inferiorStemiEcg(QSize size);

// Lead II rhythm strip of atrial fibrillation.
QImage atrialFibrillationStrip(QSize size);
