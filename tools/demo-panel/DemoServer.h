#pragma once

#include "DemoFaults.h"
#include "ScaledCatalogue.h"

#include <QString>
#include <memory>

// The demo provider, vendor and image services on one loopback port.
class DemoServer
{
public:
    // `mediaDir` holds the clips generated at build time; `faults` are the requests it answers
    // badly on purpose.
    explicit DemoServer(QString mediaDir, DemoFaults faults = {});
    ~DemoServer();

    // Binds 127.0.0.1:`port` (0 picks a free port); false when that fails or media is missing,
    // with the reason in `error`.
    bool bind(int port, QString *error);
    // Serves a generated catalogue of `size` instead of the built-in one; call before bind().
    void setScale(ScaledCatalogue::Size size);
    QString baseUrl() const;
    // Serves until stop() is called from another thread.
    void run();
    void stop();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
