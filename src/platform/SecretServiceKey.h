#pragma once

#include <QByteArray>
#include <QFuture>
#include <chrono>
#include <optional>

// The per-user data key kept in the desktop's Secret Service (through libsecret).
namespace SecretServiceKey {

// Looks the key up, creating and storing a new random one when the service holds none. Runs on
// its own thread and finishes within `timeout` whatever the bus does (a missing bus, a silent
// one, an unlock prompt nobody answers); an empty result means no key could be had.
QFuture<std::optional<QByteArray>> fetch(std::chrono::milliseconds timeout);

// True when a session bus is configured for this process. Without one there is no Secret
// Service to ask, and asking would make the bus library try to start a bus of its own.
bool sessionBusConfigured();

} // namespace SecretServiceKey
