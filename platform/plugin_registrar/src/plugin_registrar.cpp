#include "plugin_registrar/plugin_registrar.h"

namespace iw::plugins {

PluginRegistrar::~PluginRegistrar() {
    while (!plugins_.empty()) plugins_.pop_back();
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) {
    if (plugin) plugins_.push_back(std::move(plugin));
}

PluginEngine::~PluginEngine() {
    while (!registrars_.empty()) registrars_.pop_back();
}

PluginRegistrar& PluginEngine::registrar(const QString& registrationName) {
    for (const std::unique_ptr<PluginRegistrar>& registrar : registrars_) {
        if (registrar->registrationName() == registrationName) return *registrar;
    }
    return *registrars_.emplace_back(std::make_unique<PluginRegistrar>(registrationName));
}

QStringList PluginEngine::registrationNames() const {
    QStringList names;
    for (const std::unique_ptr<PluginRegistrar>& registrar : registrars_) names << registrar->registrationName();
    return names;
}

}  // namespace iw::plugins
