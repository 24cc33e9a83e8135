#pragma once

#include "config/ConfigData.h"
#include "nc/interpreter/plot/GlobalInterpreter.h"

namespace tarnex::nc::test {

// The global interpreter runs on `config` while this lives, and on none after: a later test
// gives it its own, so none reads a configuration gone with an earlier test.
struct GlobalInterpreterConfig {
    GlobalInterpreterConfig() { GlobalInterpreter().SetConfig(&config); }
    ~GlobalInterpreterConfig() { GlobalInterpreter().SetConfig(nullptr); }
    GlobalInterpreterConfig(const GlobalInterpreterConfig&) = delete;
    GlobalInterpreterConfig& operator=(const GlobalInterpreterConfig&) = delete;

    CConfigData config;
};

} // namespace tarnex::nc::test
