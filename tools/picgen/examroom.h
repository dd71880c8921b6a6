#pragma once

#include <QImage>
#include <QSize>

// Pictures of the exam-room simulation: the full-screen backdrop of its log-in
// and confirmation screens and the panels the program lays over it.
QImage examBackdrop(QSize size);

// Panel behind the admission-ticket row of the log-in screen.
QImage ticketPanel(QSize size);

// Confirmation screen: seat number, data check, instructions and the
// candidate's details (the program writes the detail lines itself).
QImage seatPanel(QSize size);
QImage dataCheckPanel(QSize size);
QImage instructionsPanel(QSize size);
QImage candidatePanel(QSize size);
