#pragma once

class CConfigData;

// Makes `config` the configuration TheConfig() answers; null gives TheConfig() its own back. The
// program-wide objects install theirs, so that the program has one configuration.
void InstallTheConfig(CConfigData* config);
