#include "analyzer/output/frmPing.h"
#include "analyzer/output/PingAddress.h"
#include "analyzer/state/AnalyzerSettings.h"
#include "common/General.h"
#include "common/gui/WindowCentre.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quilvo {
namespace {

QString CaptionOf(PingMode mode)
{
    return mode == PingMode::Ping ? QStringLiteral("Ping指定ｱﾄﾞﾚｽ") : QStringLiteral("Tracert指定ｱﾄﾞﾚｽ");
}

const QString kPrompt = QStringLiteral("調査するIPｱﾄﾞﾚｽまたはﾄﾞﾒｲﾝ名を指定してください。\n空白はｷｬﾝｾﾙとなります。");
const QString kOutputFilter = QStringLiteral("ﾃｷｽﾄ形式 (*.txt)|*.txt|全ての形式 (*.*)|*.*");

} // namespace

frmPing::frmPing(PingMode mode, PingContext &context, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), Label1(new QLabel(kPrompt, this)),
      txtIP(new QLineEdit(context.settings.pingIp, this)),
      chkPing(new QCheckBox(QStringLiteral("アドレスを解決してコンピュータ名に変える"), this)),
      Check1(new QCheckBox(QStringLiteral("ﾌｧｲﾙ出力"), this)),
      cmd{new QPushButton(QStringLiteral("実行"), this), new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)}, m_mode(mode),
      m_context(context)
{
    setObjectName(QStringLiteral("frmPing"));
    setWindowTitle(CaptionOf(mode));
    setModal(true);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtIP->setObjectName(QStringLiteral("txtIP"));
    chkPing->setObjectName(QStringLiteral("chkPing"));
    Check1->setObjectName(QStringLiteral("Check1"));
    cmd[0]->setObjectName(QStringLiteral("cmd0"));
    cmd[1]->setObjectName(QStringLiteral("cmd1"));
    // Stays checked for Tracert too, where the box is hidden; the planner ignores the lookup
    // choice in that mode.
    chkPing->setChecked(true);
    if (mode != PingMode::Ping)
        chkPing->hide(); // before the first layout, so the dialog is sized without it
    cmd[0]->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd[0]);
    buttons->addWidget(cmd[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(txtIP);
    layout->addWidget(chkPing);
    layout->addWidget(Check1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmd[0], &QPushButton::clicked, this, &frmPing::run);
    connect(cmd[1], &QPushButton::clicked, this, &QDialog::reject);
}

void frmPing::showEvent(QShowEvent *event)
{
    chkPing->setVisible(m_mode == PingMode::Ping);
    // Selecting the remembered address lets the first key typed replace it.
    txtIP->selectAll();
    txtIP->setFocus();
    QDialog::showEvent(event);
}

QString frmPing::chooseOutputFile(const QString &address)
{
    // CDialog carries data both ways: the proposed name goes in, and the chosen one is read from
    // the same field after the user confirms.
    CDialog.DialogFileName = ProposedOutputFile(m_context.tempDir, m_mode, address);
    CDialog.DialogFilter = kOutputFilter;
    CDialog.DialogFilterIndex = 1;
    return ShowCommonDialog(CommonDialogKind::Save, CDialog) ? CDialog.DialogFileName : QString();
}

void frmPing::run()
{
    const QString address = txtIP->text();
    if (address.trimmed().isEmpty()) {
        reject();
        return;
    }
    if (!IsPingAddress(address)) {
        ShowMsg(windowTitle(), PingAddressRefusal(), 30);
        txtIP->selectAll();
        txtIP->setFocus();
        return;
    }
    PingRequest request;
    request.mode = m_mode;
    request.address = address;
    request.lookup = chkPing->isChecked() ? NameLookup::Resolve : NameLookup::NumericOnly;
    if (Check1->isChecked()) {
        request.outputFile = chooseOutputFile(address);
        if (request.outputFile.isEmpty())
            return;
    }
    // A missing tool or terminal is told while the entries can still be changed.
    const PingPlan plan = PlanPing(request, m_context.os, m_context.osName, m_context.systemDir, m_context.lookup);
    if (!plan.launch) {
        ShowMsg(windowTitle(), plan.problem, 30);
        return;
    }
    hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_context.settings.pingIp = address;
    const QString failure = m_context.start(*plan.launch);
    if (!failure.isEmpty())
        ShowMsg(windowTitle(), failure, 10);
    accept();
}

void RunPingDialog(PingMode mode, PingContext &context, QWidget *parent)
{
    // The dialog lives on the stack and exec blocks until it closes, so context need only last for
    // this call.
    frmPing dialog(mode, context, parent);
    CentreOnScreen(dialog);
    dialog.exec();
}

} // namespace quilvo
