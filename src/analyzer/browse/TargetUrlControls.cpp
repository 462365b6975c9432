/*
 * Keeps a window's choice list, URL box and run button in step, and carries the box's history from
 * the settings store and back. load() fills the widgets and then applies the choice through
 * onChoice(), which also runs on each later choice by the user. rememberTypedText() changes the
 * history only in memory, so store() must follow for it to be kept.
 */
#include "analyzer/browse/TargetUrlControls.h"
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace quilvo {

TargetUrlControls::TargetUrlControls(const TargetUrlWidgets &widgets, TargetUrlWindow window, BoxFocus focus,
                                     SettingsStore &store, QObject *parent)
    : QObject(parent), m_widgets(widgets), m_window(window), m_focus(focus), m_store(store)
{
    m_widgets.box->setEditable(true);
    // Enter in the box adds no entry by itself; the list is filled from the history alone.
    m_widgets.box->setInsertPolicy(QComboBox::NoInsert);
    connect(m_widgets.choiceList, &QComboBox::activated, this, &TargetUrlControls::onChoice);
    // A click on either control makes the run button the default, so Enter runs it.
    connect(m_widgets.box, &QComboBox::activated, m_widgets.runButton, [this] { m_widgets.runButton->setDefault(true); });
    if (m_focus == BoxFocus::AfterActivation)
        m_widgets.choiceList->window()->installEventFilter(this);
}

void TargetUrlControls::load(TargetUrlChoice choice, const QString &handedText)
{
    // Reset before onChoice() runs below, so a window with AfterActivation does not take the focus
    // while it loads.
    m_activated = false;
    m_history = TargetUrlHistory::Load(m_store, m_window);
    m_widgets.box->clear();
    m_widgets.box->addItems(m_history.entries());
    if (!handedText.isEmpty())
        m_widgets.box->setEditText(handedText);
    m_widgets.choiceList->clear();
    m_widgets.choiceList->addItems(TargetChoiceTexts());
    m_widgets.choiceList->setCurrentIndex(int(choice));
    // setCurrentIndex() does not emit activated, so the handler is called by hand. For a choice
    // other than SpecifiedUrl it also empties the box again, handed text included.
    onChoice();
    m_widgets.box->setToolTip(TargetUrlTooltip());
}

TargetUrlChoice TargetUrlControls::choice() const
{
    return TargetChoiceAt(m_widgets.choiceList->currentIndex());
}

QString TargetUrlControls::typedText() const
{
    return m_widgets.box->currentText();
}

void TargetUrlControls::rememberTypedText()
{
    if (choice() != TargetUrlChoice::SpecifiedUrl)
        return;
    // Saved first because clear() also empties the edit text; the untrimmed text goes back in
    // afterwards.
    const QString typed = typedText();
    m_history.Remember(typed.trimmed());
    m_widgets.box->clear();
    m_widgets.box->addItems(m_history.entries());
    m_widgets.box->setEditText(typed);
}

void TargetUrlControls::store() const
{
    m_history.Store(m_store, m_window);
}

void TargetUrlControls::onChoice()
{
    const bool specified = choice() == TargetUrlChoice::SpecifiedUrl;
    m_widgets.boxLabel->setEnabled(specified);
    m_widgets.box->setEnabled(specified);
    if (!specified)
        m_widgets.box->setEditText(QString());
    else if (m_focus == BoxFocus::Always || m_activated)
        m_widgets.box->setFocus();
    m_widgets.runButton->setDefault(true);
}

bool TargetUrlControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_activated = true;
    // The event is only observed and passed on, so the window still handles its own activation.
    return QObject::eventFilter(watched, event);
}

} // namespace quilvo
