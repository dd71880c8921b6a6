#include "ServiceAddresses.h"

// The build-time defaults come from CMake (MINGTU_FEEDBACK_SERVER …).

namespace {
QString fromEnvironment(const char* variable, const char* fallback) {
    const QString value = qEnvironmentVariable(variable).trimmed();
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}
}  // namespace

QString ServiceAddresses::feedbackServer() {
    return fromEnvironment("MINGTU_FEEDBACK_SERVER", MINGTU_FEEDBACK_SERVER);
}
