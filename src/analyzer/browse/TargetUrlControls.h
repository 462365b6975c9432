#pragma once
// The target-URL pair of a window — the choice list cmbTarget(0) and the
// specified-URL box cmbTarget(1) with its history — as every window that
// filters by URL uses it: filling at load, the choice handler, putting a
// typed pattern into the history, and storing the history at unload.
// GUI thread only.
#include "analyzer/browse/TargetFilter.h"
#include "analyzer/browse/TargetUrlHistory.h"
#include <QObject>

class QComboBox;
class QLabel;
class QPushButton;

namespace quilvo {

class SettingsStore;

// When a choice of "指定URL" moves the focus into the box.
enum class BoxFocus {
    Always,          // the list window
    AfterActivation, // a tally window: not while it loads, only once it was activated
};

struct TargetUrlWidgets {
    QComboBox *choiceList; // cmbTarget(0)
    QComboBox *box;        // cmbTarget(1), editable
    QLabel *boxLabel;      // "指定URL："
    QPushButton *runButton;
};

class TargetUrlControls : public QObject {
    Q_OBJECT
public:
    // store outlives the controls; the widgets belong to one window.
    TargetUrlControls(const TargetUrlWidgets &widgets, TargetUrlWindow window, BoxFocus focus, SettingsStore &store,
                      QObject *parent);

    // Fills the box's list from the stored history, puts handedText into the
    // box when it is not empty, fills the choice list, selects choice (running
    // the choice handler) and sets the box's tip. Starts a new activation wait.
    void load(TargetUrlChoice choice, const QString &handedText = {});

    TargetUrlChoice choice() const;
    // The box's text as typed (untrimmed).
    QString typedText() const;

    // For "指定URL": the trimmed typed text enters the history and the box's
    // list shows the history again, the typed text kept in the box.
    void rememberTypedText();
    // Writes the history to the window's section.
    void store() const;

    const TargetUrlHistory &history() const { return m_history; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onChoice();

    TargetUrlWidgets m_widgets;
    TargetUrlWindow m_window;
    BoxFocus m_focus;
    SettingsStore &m_store;
    TargetUrlHistory m_history;
    bool m_activated = false;
};

} // namespace quilvo
