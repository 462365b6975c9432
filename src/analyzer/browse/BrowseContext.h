#pragma once
// What the list windows, the view commands and the period dialog share with
// the main window. The main window owns everything referenced here and
// outlives every list window; GUI thread only.
#include "analyzer/browse/ViewKind.h"
#include "analyzer/browse/ViewState.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include <QString>
#include <functional>

namespace quilvo {

class ServerList;
class SettingsStore;

struct BrowseContext {
    ApplicationState &app;
    ViewState &view;
    AnalyzerSettings &settings;
    SettingsStore &store;
    // Writes status bar panel 1 of the main window.
    std::function<void(const QString &)> setRecordText;
    // The state of the main window's 正常ｱｸｾｽ分のみ対象 switch right now.
    std::function<AccessFilter()> accessFilter;
    // The server the views read while one is connected; null: the file DbName.
    ServerList *server = nullptr;
};

} // namespace quilvo
