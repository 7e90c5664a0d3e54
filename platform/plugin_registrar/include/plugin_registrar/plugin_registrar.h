#pragma once
// The host's plugin interface. A window's engine (PluginEngine) gives each plugin's registration
// name one registrar; a plugin's registration entry makes its channels on the registrar's
// messenger, the process's channel layer (method_channels), and hands the plugin to the
// registrar, which owns it until the engine ends. Plugins go newest first, so one registered
// after another may rely on it for its whole life. A plugin removes its channel handlers in its
// destructor. UI thread only.

#include "method_channels/method_channel.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace iw::plugins {

// A plugin object; its destructor is its only operation.
class Plugin {
public:
    virtual ~Plugin() = default;
};

class PluginRegistrar {
public:
    explicit PluginRegistrar(QString registrationName) : registrationName_(std::move(registrationName)) {}
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    const QString& registrationName() const { return registrationName_; }

    // The channel of that name on the messenger.
    channels::MethodChannel methodChannel(const QString& name) const { return channels::MethodChannel(name); }

    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    QString registrationName_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

// The entry a plugin exports, named "<Name>PluginCApiRegisterWithRegistrar".
using PluginRegistrationEntry = void (*)(PluginRegistrar* registrar);

class PluginEngine {
public:
    PluginEngine() = default;
    // Ends every registrar with its plugins, the registrar made last first.
    ~PluginEngine();
    PluginEngine(const PluginEngine&) = delete;
    PluginEngine& operator=(const PluginEngine&) = delete;

    // The registrar of the registration name, made at the first ask.
    PluginRegistrar& registrar(const QString& registrationName);
    // The registration names asked for, in the order of their first ask.
    QStringList registrationNames() const;

private:
    std::vector<std::unique_ptr<PluginRegistrar>> registrars_;
};

}  // namespace iw::plugins
