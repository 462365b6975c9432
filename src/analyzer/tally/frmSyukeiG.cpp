#include "analyzer/tally/frmSyukeiG.h"
#include "analyzer/browse/BrowseContext.h"
#include "analyzer/browse/TargetUrlControls.h"
#include "analyzer/tally/ChartBox.h"
#include "analyzer/tally/ServerTallyRun.h"
#include "analyzer/tally/TallySource.h"
#include "analyzer/tally/TallyTexts.h"
#include "common/BusyPointer.h"
#include "common/ErrorReport.h"
#include "common/Twips.h"
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace quilvo {

namespace {

// The client area in twips: the 9900 × 6075 frame less its border and
// caption, tall enough for the lower row of hour values.
constexpr int kClientWidth = 9780;
constexpr int kClientHeight = 5900;
constexpr int kLabelHeight = 240;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kComboHeight = 315;
constexpr int kWeekdayChartLeft = 216;
constexpr int kHourChartLeft = 216;
// Left edges of the weekday values in window twips; the hour positions below are instead relative
// to the hour chart.
constexpr std::array kWeekdayValueLefts{210, 1080, 1950, 2805, 3675, 4530, 5400};
constexpr int kHourValueWidth = 780;
constexpr std::array kHourBarX{360,  756,  1116, 1512, 1872, 2268, 2628, 3024, 3384, 3780, 4140, 4536,
                               4896, 5292, 5652, 6048, 6408, 6804, 7164, 7560, 7920, 8316, 8676, 9072};

// Places w at a twips rectangle of its parent.
void Place(QWidget *w, int left, int top, int width, int height)
{
    // Each axis uses its own resolution. At 96 dpi a pixel is 15 twips, so a width of 1215 becomes
    // 81 pixels.
    const double dpiX = w->logicalDpiX();
    const double dpiY = w->logicalDpiY();
    w->setGeometry(TwipsToPixels(left, dpiX), TwipsToPixels(top, dpiY), TwipsToPixels(width, dpiX),
                   TwipsToPixels(height, dpiY));
}

ChartBoxLayout WeekdayChartLayout()
{
    ChartBoxLayout layout;
    layout.width = 6070;
    layout.height = 1740;
    layout.captions = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                       QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
    layout.captionWidth = 828;
    for (int j = 0; j < 7; ++j) {
        const QColor colour = j == 0 ? QColor(Qt::red) : j == 6 ? QColor(Qt::blue) : QColor(Qt::black);
        layout.captionColours.append(colour);
        layout.barColours.append(colour);
        // One step is 864 twips, giving 432 for Sunday to 5616 for Saturday inside the 6070 width;
        // captions 828 wide leave a gap of 36.
        layout.barX.append(432 + 864 * j);
    }
    layout.barBottom = 1700;
    // The tallest bar takes 1400 of the 1700 twips above its foot, so 300 stay free at the top.
    layout.barHeight = 1400;
    return layout;
}

ChartBoxLayout HourChartLayout()
{
    ChartBoxLayout layout;
    layout.width = 9444;
    layout.height = 2208;
    layout.captionWidth = 396;
    for (int h = 0; h < 24; ++h) {
        layout.captions.append(QString::number(h));
        layout.captionColours.append(Qt::black);
        layout.barX.append(kHourBarX[size_t(h)]);
        const auto [red, green, blue] = HourBarRgb(h);
        layout.barColours.append(QColor(red, green, blue));
    }
    layout.barBottom = 2200;
    layout.barHeight = 1900;
    return layout;
}

QLabel *MakeLabel(const QString &text, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}

QLabel *BoldLabel(const QString &text, QWidget *parent)
{
    QLabel *label = MakeLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton *MakeButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(tip);
    // A QDialog makes its push buttons auto-default, so Enter would press whichever has the focus;
    // this leaves the default to an explicit setDefault().
    button->setAutoDefault(false);
    return button;
}

template <size_t N> QList<double> ToList(const std::array<double, N> &values)
{
    return QList<double>(values.begin(), values.end());
}

} // namespace

frmSyukeiG::frmSyukeiG(BrowseContext &context, QWidget *parent, StoreTalliesOpener server)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_context(context), m_server(std::move(server))
{
    setWindowTitle(QStringLiteral("曜日＆時間帯別ｱｸｾｽ集計表"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tally.svg")));
    buildControls();
    m_target = new TargetUrlControls({cmbTarget[0], cmbTarget[1], Label1[1], cmdSh}, TargetUrlWindow::WeekdayHourTally,
                                     BoxFocus::AfterActivation, m_context.store, this);
    m_target->load(m_context.view.TargetChoice, m_context.view.TargetText);
    Frame1->setTitle(ChartFrameCaption(m_context.view.CurrentViewKind, m_context.settings.siteiIp));

    connect(cmdSh, &QPushButton::clicked, this, &frmSyukeiG::Jiko);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSyukeiG::reject);
    connect(cmdPrn, &QPushButton::clicked, this, &frmSyukeiG::outputRequested);
    for (QRadioButton *option : Option1)
        connect(option, &QRadioButton::clicked, this, [this] { cmdSh->setDefault(true); });

    Jiko();
}

// Defined here because the header only forward-declares TallySource, and destroying the unique_ptr
// needs the complete type.
frmSyukeiG::~frmSyukeiG() = default;

void frmSyukeiG::buildControls()
{
    setFixedSize(TwipsToPixels(kClientWidth, logicalDpiX()), TwipsToPixels(kClientHeight, logicalDpiY()));
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());

    lbYobi = MakeLabel({}, this, Qt::AlignCenter);
    lbYobi->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A label does not paint its window colour by itself; without this the white palette below
    // would not show.
    lbYobi->setAutoFillBackground(true);
    QPalette white = lbYobi->palette();
    white.setColor(QPalette::Window, Qt::white);
    lbYobi->setPalette(white);
    Place(lbYobi, 216, 180, 6072, 300);
    cmdPrn = MakeButton(QStringLiteral("出力"), QStringLiteral("画面印刷 ＆ ﾃｷｽﾄ出力"), this);
    Place(cmdPrn, 7020, 180, kButtonWidth, kButtonHeight);
    cmdCancel = MakeButton(QStringLiteral("閉じる"), QStringLiteral("現在のﾌｫｰﾑを閉じる"), this);
    Place(cmdCancel, 8460, 180, kButtonWidth, kButtonHeight);

    Place(BoldLabel(QStringLiteral("曜日別集計"), this), 252, 576, 1800, kLabelHeight);
    weekdayChart = new ChartBox(WeekdayChartLayout(), this);
    weekdayChart->setToolTip(QStringLiteral("期間内の同一曜日毎に集計"));
    weekdayChart->move(TwipsToPixels(kWeekdayChartLeft, logicalDpiX()), TwipsToPixels(792, logicalDpiY()));
    for (size_t j = 0; j < lbCnt.size(); ++j) {
        lbCnt[j] = MakeLabel(QStringLiteral("0"), this, Qt::AlignCenter);
        Place(lbCnt[j], kWeekdayValueLefts[j], 2550, 885, kLabelHeight);
    }

    Frame1 = new QGroupBox(this);
    // Controls made with Frame1 as parent are placed relative to its corner, not to the window's.
    Place(Frame1, 6480, 648, 3180, 2316);
    Label1[0] = MakeLabel(QStringLiteral("対象URL："), Frame1);
    Place(Label1[0], 120, 300, 900, kComboHeight);
    cmbTarget[0] = new QComboBox(Frame1);
    Place(cmbTarget[0], 1020, 300, 2040, kComboHeight);
    Label1[1] = MakeLabel(QStringLiteral("指定URL："), Frame1);
    Place(Label1[1], 120, 690, 900, kLabelHeight);
    cmbTarget[1] = new QComboBox(Frame1);
    Place(cmbTarget[1], 120, 960, 2940, kComboHeight);
    Option1[0] = new QRadioButton(QStringLiteral("集計値を表示"), Frame1);
    Place(Option1[0], 120, 1410, 1500, kLabelHeight);
    Option1[1] = new QRadioButton(QStringLiteral("平均値を表示"), Frame1);
    Place(Option1[1], 1620, 1410, 1440, kLabelHeight);
    // The first run, started by the constructor, therefore shows totals.
    Option1[0]->setChecked(true);
    cmdSh = MakeButton(QStringLiteral("再実行"), TargetRunButtonTip(), Frame1);
    Place(cmdSh, 120, 1830, 2940, kButtonHeight);

    Place(BoldLabel(QStringLiteral("時間帯別集計"), this), 240, 2988, 1200, kLabelHeight);
    lbAv = MakeLabel({}, this);
    QPalette blue = lbAv->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lbAv->setPalette(blue);
    Place(lbAv, 1476, 2988, 3000, kLabelHeight);
    hourChart = new ChartBox(HourChartLayout(), this);
    hourChart->setToolTip(QStringLiteral("午前0時から午後23時59分の間を１時間単位で集計"));
    hourChart->move(TwipsToPixels(kHourChartLeft, logicalDpiX()), TwipsToPixels(3204, logicalDpiY()));
    // Hour 0 starts at 216 + 360 - 390 = 186. Neighbouring hours are 360 or 396 twips apart but
    // the labels are 780 wide, hence the two rows.
    for (size_t h = 0; h < lbCnt2.size(); ++h) {
        lbCnt2[h] = MakeLabel(QStringLiteral("0"), this, Qt::AlignCenter);
        // Centred under its bar; odd hours one row lower so that wide values do not collide.
        Place(lbCnt2[h], kHourChartLeft + kHourBarX[h] - kHourValueWidth / 2, h % 2 == 0 ? 5430 : 5610, kHourValueWidth,
              kLabelHeight);
    }

    // The two arrays pair up by index, so an entry added or moved in one needs the same change in
    // the other.
    const std::array<QObject *, 9> named{lbYobi, lbAv,         cmdPrn,    cmdCancel, cmdSh,
                                         Frame1, weekdayChart, hourChart, Option1[1]};
    const std::array<const char *, 9> names{"lbYobi", "lbAv",         "cmdPrn",    "cmdCancel", "cmdSh",
                                            "Frame1", "weekdayChart", "hourChart", "Option1_1"};
    for (size_t i = 0; i < named.size(); ++i)
        named[i]->setObjectName(QLatin1String(names[i]));
    Option1[0]->setObjectName(QStringLiteral("Option1_0"));
    for (size_t i = 0; i < 2; ++i)
        cmbTarget[i]->setObjectName(QStringLiteral("cmbTarget_%1").arg(i));
    for (size_t j = 0; j < lbCnt.size(); ++j)
        lbCnt[j]->setObjectName(QStringLiteral("lbCnt_%1").arg(j));
    for (size_t h = 0; h < lbCnt2.size(); ++h)
        lbCnt2[h]->setObjectName(QStringLiteral("lbCnt2_%1").arg(h));
}

TallyTarget frmSyukeiG::currentTarget()
{
    return {m_target->choice(), m_target->typedText()};
}

void frmSyukeiG::Jiko()
{
    const TallyTarget target = currentTarget();
    if (const std::optional<UserNotice> refusal = CheckChartTarget(target)) {
        ShowNotice(*refusal);
        cmbTarget[1]->setFocus();
        return;
    }
    const BusyPointer busy;
    // A server's run keeps what the charts show until its answer: 中止 leaves them.
    if (!m_server) {
        showValues({});
        lbYobi->clear();
        lbAv->clear();
        repaint();
    }

    const ChartMode mode = Option1[0]->isChecked() ? ChartMode::Totals : ChartMode::Averages;
    const AnalyzerSettings &settings = m_context.settings;
    const SqlCondition filter =
        TallyCondition(m_context.view, target, {settings.defHtml0, settings.defHtml1, settings.hpc});
    m_target->rememberTypedText();
    WeekdayHourCounts counts;
    bool counted = true;
    const StepOutcome outcome = RunStep([&] {
        if (m_server) {
            counted =
                CountOnServer(this, m_server, [&](StoreTallies &store) { counts = store.weekdayHourTally(filter); });
            return;
        }
        if (!m_source)
            m_source =
                std::make_unique<TallySource>(TallySource::Of(m_context.view.ListDatabase, m_context.app.DbName));
        counts = RunWeekdayHourTally(*m_source, filter);
    });
    // A failed run shows flat charts without claiming that nothing matched.
    if (outcome != StepOutcome::Done || !counted)
        return;
    const ViewState &view = m_context.view;
    lbYobi->setText(ChartSummaryLine(counts.total, view.ViewPeriod, view.LogDayCount));
    showValues(ChartValues(counts, mode, view.LogDayCount));
}

void frmSyukeiG::showValues(const WeekdayHourValues &values)
{
    // Kept for values(), so that readers get the same figures as the labels and charts, zeros
    // after a failed run included.
    m_values = values;
    for (size_t j = 0; j < lbCnt.size(); ++j)
        lbCnt[j]->setText(ChartValueText(values.weekday[j]));
    for (size_t h = 0; h < lbCnt2.size(); ++h)
        lbCnt2[h]->setText(ChartValueText(values.hour[h]));
    // Empty for totals, since dailyAverage is then unset, which clears the line of an earlier
    // averages run.
    lbAv->setText(ChartAverageLine(values));
    weekdayChart->setValues(ToList(values.weekday));
    hourChart->setValues(ToList(values.hour));
}

// The close button, Escape and the title bar all arrive here through reject(). The source is
// released even if the dialog object lives on; a later Jiko would open it again.
void frmSyukeiG::done(int result)
{
    m_source.reset();
    m_target->store();
    QDialog::done(result);
}

} // namespace quilvo
