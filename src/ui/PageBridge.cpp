/*
 * Checks what the page's script hands over before the program sees it. Numbers must be whole
 * positive ints, the command kind one of two names, and each input entry a two-item list; anything
 * else is dropped without a word.
 */
#include "ui/PageBridge.h"

#include <QVariantList>
#include <cmath>
#include <limits>

namespace {
// A whole positive number that fits an int: anything else did not come from our markup.
int wholeNumber(double n) {
    // NaN, 0.5, 2.5 and 3e9 all come out as 0, which both callers take as a rejection.
    if (!std::isfinite(n) || n < 1 || n > std::numeric_limits<int>::max() || std::floor(n) != n)
        return 0;
    return int(n);
}
}  // namespace

void PageBridge::command(const QString& kind, double questionId) {
    const int id = wholeNumber(questionId);
    if (id == 0 || (kind != QLatin1String("scbt") && kind != QLatin1String("ctfk")))
        return;
    emit commandActivated(kind, id);
}

void PageBridge::inputs(double token, const QVariantMap& states) {
    const int t = wholeNumber(token);
    if (t == 0)
        return;
    PageInputs read;
    read.reserve(states.size());
    for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
        const QVariantList pair = it.value().toList();
        if (pair.size() == 2)
            read.insert(it.key(), {pair.at(0).toBool(), pair.at(1).toString()});
    }
    emit inputsChanged(t, read);
}
