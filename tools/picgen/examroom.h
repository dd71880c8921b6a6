#pragma once

#include <QImage>
#include <QSize>

// Pictures of the exam-room simulation: the full-screen backdrop of its log-in
// and confirmation screens and the panels the program lays over it, each `size` program
// pixels large and drawn at `scale` device pixels per program pixel.
QImage examBackdrop(QSize size, qreal scale);

// Panel behind the admission-ticket row of the log-in screen.
QImage ticketPanel(QSize size, qreal scale);

// Confirmation screen: seat number, data check, instructions and the
// candidate's details (the program writes the detail lines itself).
QImage seatPanel(QSize size, qreal scale);
QImage dataCheckPanel(QSize size, qreal scale);
QImage instructionsPanel(QSize size, qreal scale);
QImage candidatePanel(QSize size, qreal scale);
