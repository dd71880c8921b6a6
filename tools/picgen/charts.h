#pragma once

#include <QImage>
#include <QSize>

// Plasma glucose during an oral glucose tolerance test, normal against patient.
QImage glucoseToleranceChart(QSize size);

// Oxyhaemoglobin dissociation curve, normal and shifted to the right.
QImage oxygenDissociationChart(QSize size);
