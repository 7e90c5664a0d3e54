#pragma once
// The template plugin: a method channel that answers "getPlatformVersion" with the platform
// text and every other method (names compared exactly) as not implemented. One source,
// src/template_plugin.cpp, is built twice under the names its build defines:
// - calendar_plugin: shellui_calendar::CalendarPlugin on "shellui_calendar";
// - notecommon_plugin: note_common_lib::NoteCommonLibPlugin on "note_common_lib".
// UI thread only.

#include "plugin_registrar/plugin_registrar.h"

// calendar_plugin's entry.
void ShelluiCalendarPluginCApiRegisterWithRegistrar(iw::plugins::PluginRegistrar* registrar);
// notecommon_plugin's entry.
void NoteCommonLibPluginCApiRegisterWithRegistrar(iw::plugins::PluginRegistrar* registrar);
