#pragma once

// Whether this machine is connected to a network at all, as the system knows it.
class Connectivity {
public:
    static bool online();
};
