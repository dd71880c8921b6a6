#include "services/Connectivity.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

bool Connectivity::online() {
    // The system's own view where Qt has a backend for it.
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const auto reachability = QNetworkInformation::instance()->reachability();
        if (reachability == QNetworkInformation::Reachability::Disconnected)
            return false;
        if (reachability != QNetworkInformation::Reachability::Unknown)
            return true;
    }
    // Otherwise: some interface besides loopback is up and has an address.
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !iface.addressEntries().isEmpty())
            return true;
    }
    return false;
}
