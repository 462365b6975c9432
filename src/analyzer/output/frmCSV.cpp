/*
 * Lets the user choose between a hard copy and a CSV file and leaves the answer in the shared
 * OutputState. The constructor sets the choice to Nothing and only a successful onOk changes it,
 * so every cancelled dialog reads as Nothing. A CSV name passes validateName and then
 * CheckCsvTarget, and a refused name keeps the dialog open. All ways of closing run through done,
 * which stores the file name history.
 */
#include "analyzer/output/frmCSV.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "common/General.h"
#include "common/Prompt.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quilvo {

namespace {

// Returns the widget with its own type, so that it can be named inside the constructor's
// initializer list.
template <class Widget> Widget *Named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

frmCSV::frmCSV(OutputState &state, AnalyzerSettings &settings, SettingsStore &store, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Opt{Named(new QRadioButton(QStringLiteral("表示内容をハードコピー（画面印刷）します。"), this),
              QStringLiteral("Opt0")),
          Named(new QRadioButton(QStringLiteral("表示内容をCSV形式(ﾃｷｽﾄ)で出力します。"), this),
                QStringLiteral("Opt1"))},
      Check1(Named(new QCheckBox(QStringLiteral("見出し行付加"), this), QStringLiteral("Check1"))),
      Label1(Named(new QLabel(QStringLiteral("ﾌｧｲﾙ名："), this), QStringLiteral("Label1"))),
      cmbFile(Named(new QComboBox(this), QStringLiteral("cmbFile"))),
      Cmd{Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Cmd0")),
          Named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), QStringLiteral("Cmd1")),
          Named(new QPushButton(QStringLiteral("参照"), this), QStringLiteral("Cmd2"))},
      m_state(state), m_settings(settings), m_store(store), m_history(CsvFileHistory::Load(store))
{
    setObjectName(QStringLiteral("frmCSV"));
    setWindowTitle(QStringLiteral("出力選択"));
    setModal(true);
    cmbFile->setEditable(true);
    // Without NoInsert, Enter in the box would add the typed text to the list; the list is to show
    // only what m_history holds.
    cmbFile->setInsertPolicy(QComboBox::NoInsert);
    cmbFile->setMinimumContentsLength(36);
    Check1->setChecked(true);
    Cmd[0]->setDefault(true);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(Label1);
    fileRow->addWidget(cmbFile, 1);
    fileRow->addWidget(Cmd[2]);
    auto *csvBox = new QVBoxLayout;
    csvBox->setContentsMargins(20, 0, 0, 0);
    csvBox->addWidget(Check1);
    csvBox->addLayout(fileRow);
    auto *choices = new QVBoxLayout;
    choices->addWidget(Opt[0]);
    choices->addWidget(Opt[1]);
    choices->addLayout(csvBox);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Cmd[0]);
    buttons->addWidget(Cmd[1]);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(choices, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // One connection is enough: radio buttons with the same parent exclude each other, so choosing
    // either one toggles Opt[0].
    connect(Opt[0], &QRadioButton::toggled, this, &frmCSV::onOpt);
    connect(Cmd[0], &QPushButton::clicked, this, &frmCSV::onOk);
    connect(Cmd[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(Cmd[2], &QPushButton::clicked, this, &frmCSV::onBrowse);
    connect(cmbFile->lineEdit(), &QLineEdit::editingFinished, this, &frmCSV::validateName);

    // Clears the answer of an earlier dialog, since state outlives this one and Cancel writes
    // nothing to it.
    m_state.choice = OutputChoice::Nothing;
    Opt[0]->setChecked(true);
    onOpt();
    showHistory();
    cmbFile->setEditText(QString());
}

void frmCSV::onOpt()
{
    const bool csv = Opt[1]->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{Cmd[2], Label1, Check1, cmbFile})
        control->setEnabled(csv);
    if (csv)
        cmbFile->setFocus();
}

void frmCSV::validateName()
{
    const QString name = cmbFile->currentText();
    const QString checked = WithCsvExtension(name);
    // The text is set only when it differs, which leaves the cursor alone otherwise. Setting it
    // from code does not raise editingFinished, so this does not call itself.
    if (checked != name)
        cmbFile->setEditText(checked);
}

void frmCSV::showHistory()
{
    // Filling an empty editable box puts its first entry into the edit field, so the user's text
    // is saved first and put back last.
    const QString text = cmbFile->currentText();
    cmbFile->clear();
    cmbFile->addItems(m_history.entries());
    cmbFile->setEditText(text);
}

void frmCSV::onOk()
{
    if (Opt[0]->isChecked()) {
        m_state.choice = OutputChoice::HardCopy;
        accept();
        return;
    }
    // Applied again here, because the button can be pressed without the edit field having reported
    // the end of editing.
    validateName();
    const CsvTargetCheck check = CheckCsvTarget(cmbFile->currentText(), m_settings.csvPath, m_history);
    showHistory(); // the name may have entered the history
    // No path means the name was not accepted: the dialog stays open, and the choice is still
    // Nothing.
    if (!check.path) {
        if (check.focusName)
            cmbFile->setFocus();
        return;
    }
    // State is written only from here on, so a refused name never leaves a half-filled answer
    // behind.
    m_state.CsvFileName = *check.path;
    m_state.CsvHeading = Check1->isChecked();
    m_state.choice = OutputChoice::CsvFile;
    accept();
}

void frmCSV::onBrowse()
{
    OpenFileRequest request;
    request.title = QStringLiteral("名前を付けて保存");
    request.directory = m_settings.csvPath;
    request.filters = {QStringLiteral("CSV型式 (*.csv)"), QStringLiteral("ﾃｷｽﾄ型式 (*.txt)"),
                       QStringLiteral("全ての型式 (*.*)")};
    request.selectedFilter = 0;
    const QString answer = prompt().saveFile(request);
    if (answer.isEmpty())
        return;
    // The folder is remembered at once, even if the dialog is cancelled afterwards. The name
    // itself is checked only on OK.
    m_settings.csvPath = PathPart(answer, PathMode::Directory);
    cmbFile->setEditText(answer);
}

void frmCSV::done(int result)
{
    // accept, reject and the title bar's close button all end up here; the flag keeps the history
    // from being stored twice if done is called again.
    if (!std::exchange(m_stored, true))
        m_history.Store(m_store);
    QDialog::done(result);
}

} // namespace quilvo
