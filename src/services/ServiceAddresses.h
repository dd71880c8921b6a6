#pragma once

#include <QString>

// Where the maker's services are. Each address has a default fixed at build time and can
// be overridden from the environment, so that a test (or a maker's staging setup) points
// the program at another host.
class ServiceAddresses {
public:
    // The SQL Server that receives error reports, as "host" or "host:port"
    // (MINGTU_FEEDBACK_SERVER).
    static QString feedbackServer();
    // The host serving the published release dates (MINGTU_UPDATE_SERVER).
    static QString updateServer();
    // The maker's web host, for its home page and shop (MINGTU_MAKER_HOST).
    static QString makerHost();
};
