#pragma once
// What the option dialog tests share: the analyzer's memory over a fresh
// settings store, and pictures of the dialogs for looking at them.
#include "analyzer/browse/ViewState.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "analyzer/state/ApplicationState.h"
#include "common/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"

class QWidget;

namespace quilvo::test {

inline const QString kAbsent = QStringLiteral("(absent)");

struct AnalyzerMemory {
    TestEnvironment env;
    ScriptedPrompt prompt;
    SettingsStore store{kAnalyzerApplication};
    AnalyzerSettings settings;
    ApplicationState state;
    ViewState view;

    // The stored settings into memory, as the main window's load puts them.
    void Load();
    // The text a fresh store reads, or kAbsent.
    QString Stored(const QString &section, const QString &key) const;
};

// Saves widget as DIR/name.png when the environment names a directory
// (QUILVO_SHOT_DIR), so that ctest writes nothing; true when nothing was
// asked or it was saved.
bool SaveShotIfAsked(QWidget &widget, const QString &name);

} // namespace quilvo::test
