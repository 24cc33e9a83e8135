/*
 * Gives each test a fresh nest document that works over a temporary configuration folder and puts
 * its questions to a scripted interaction. The constructor fills the services with pointers to the
 * fixture's own members before it builds the document from them.
 */
#pragma once

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nestui/NestDocument.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A new nest document over a configuration folder of its own, with scripted answers.
struct NestDocFixture : ::testing::Test {
    tarnex::test::TempFolder folder;
    CConfigData config;
    CLaserReg settings;
    tarnex::uitest::CScriptedInteraction ui;
    tarnex::nest::CNestServices services;
    // Declared last so that it is destroyed first, while the config, settings and ui its services
    // point to still exist.
    std::unique_ptr<tarnex::nestui::CNestDocument> doc;

    NestDocFixture()
    {
        config.ConfigFolder = Utf(folder.path().string());
        services.Config = &config;
        services.Settings = &settings;
        services.Interaction = &ui;
        doc = std::make_unique<tarnex::nestui::CNestDocument>(services);
        doc->InitNew(u"Nest1");
    }
    static CString Utf(const std::string& s) { return CString::FromUtf8(s); }
    static CString Part(const char* name) { return Utf(std::string(TARNEX_ROOT_DATA) + "/parts/" + name); }
    CNest& Nest() { return doc->Nest(); }
};
