// A device set up for the transfer forms against the real rozpisky-server: the program directory, the route
// sheets the server offers, and a watchdog that ends a modal form the test failed to close.
#pragma once

#include "GuiApp.h"
#include "TestServer.h"

#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace rozpisky::test {

// The device of company "Pivovar", driver "R07": Predvolby.ini names the server at 127.0.0.1:port with the
// given login and the settings file "PIVO", and carries the service texts "Servis" / "0000"; Rozpisky.ini
// names the company and driver; Rozpisky.cfg lists company 1 and the extra XML elements given.
struct DeviceSetup {
    DeviceSetup(std::uint16_t port, std::string password = "heslo", std::string cfgExtra = "",
                std::string iniExtra = "")
        : port(port), password(std::move(password)), cfgExtra(std::move(cfgExtra)), iniExtra(std::move(iniExtra)) {}

    std::uint16_t port;
    std::string password;
    std::string cfgExtra; // further elements of Rozpisky.cfg
    std::string iniExtra; // further lines of section "Connect" of Rozpisky.ini
};
void prepareDevice(const std::filesystem::path& dir, const DeviceSetup& setup);

// The settings file a preset company downloads in the tests: one company with ID 4.
std::string settingsFile();

// A route sheet of company 1: `documents` documents, three customers with packaging accounts.
std::string routeSheet(long long number, int documents);

// Loads a route sheet into the data module's tables as a download would (no question, no pause).
void loadRouteSheet(GuiApp& gui, const std::string& content);

// The event log so far.
std::string eventLog(const GuiApp& gui);

// A value of section "Connect" of Rozpisky.ini ("<missing>" when absent).
std::string iniValue(const GuiApp& gui, const std::string& section, const std::string& key);

// Closes every visible window and fails the test when it has not been destroyed within the time given: a
// modal form that a test never closes would otherwise hold the run forever.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int seconds = 60);

private:
    QTimer timer_;
};

} // namespace rozpisky::test
