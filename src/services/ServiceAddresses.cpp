/*
 * Gives the three service hosts, each taken from its environment variable when that is set and not
 * blank, else from the build-time default.
 */
#include "services/ServiceAddresses.h"

// The build-time defaults come from CMake (MINGTU_FEEDBACK_SERVER, MINGTU_UPDATE_SERVER,
// MINGTU_MAKER_HOST).

namespace {
QString fromEnvironment(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable).trimmed();
    // A value of only blanks trims to empty and so falls back to the default.
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}
}  // namespace

QString ServiceAddresses::feedbackServer() {
    return fromEnvironment("MINGTU_FEEDBACK_SERVER", MINGTU_FEEDBACK_SERVER);
}

QString ServiceAddresses::updateServer() {
    return fromEnvironment("MINGTU_UPDATE_SERVER", MINGTU_UPDATE_SERVER);
}

QString ServiceAddresses::makerHost() {
    return fromEnvironment("MINGTU_MAKER_HOST", MINGTU_MAKER_HOST);
}
