#pragma once

#include "core/PageInput.h"

#include <QObject>
#include <QVariantMap>

// What the page tells the program, from the page's own script world: the candidate's real
// activation of a question button, and the candidate's changes to the answer inputs. Page
// script has no way into that world, so it can neither call these nor forge the events
// they come from.
class PageBridge : public QObject {
    Q_OBJECT
public:
    explicit PageBridge(QObject* parent = nullptr) : QObject(parent) {}

    // Called by the page: the candidate activated the button of command `kind` ("scbt" or
    // "ctfk") for the question `questionId`.
    Q_INVOKABLE void command(const QString& kind, double questionId);
    // Called by the page: the candidate changed an input of the content marked `token`;
    // `states` maps every input's id to [checked, value].
    Q_INVOKABLE void inputs(double token, const QVariantMap& states);

signals:
    void commandActivated(const QString& kind, int questionId);
    void inputsChanged(int token, const PageInputs& states);
};
