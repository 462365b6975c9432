/*
 * Asks the user through modal Qt dialogs and turns the outcome into the plain answers of the
 * prompt interface. Each asking method builds its dialog on the stack over DialogOwner(), runs it
 * with exec() and reads the result before the dialog is destroyed. message() also breaks its text
 * with WrapEvenly and has IconOf and ButtonsOf translate its codes. The methods share the
 * application's override cursor: setBusy puts the busy pointer there, and ArrowWhileAsking covers
 * it while a question is open.
 */
#include "common/gui/GuiPrompt.h"
#include "common/gui/DialogOwner.h"
#include "common/gui/PrinterSetup.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextLayout>
#include <algorithm>

namespace quilvo {
namespace {

struct ButtonSpec {
    MsgResult result;
    const char *text; // UTF-8, as the system's own message boxes label them
};

// The order matters to message(): the first button becomes the default, and the last one's result
// stands in when no button was clicked. For YesNo these are Yes and No.
QList<ButtonSpec> ButtonsOf(MsgButtons buttons)
{
    const ButtonSpec ok{Ok, "OK"};
    const ButtonSpec cancel{Cancel, "キャンセル"};
    const ButtonSpec abort{Abort, "中止(&A)"};
    const ButtonSpec retry{Retry, "再試行(&R)"};
    const ButtonSpec ignore{Ignore, "無視(&I)"};
    const ButtonSpec yes{Yes, "はい(&Y)"};
    const ButtonSpec no{No, "いいえ(&N)"};
    switch (buttons) {
    case MsgButtons::Ok:
        return {ok};
    case MsgButtons::OkCancel:
        return {ok, cancel};
    case MsgButtons::AbortRetryIgnore:
        return {abort, retry, ignore};
    case MsgButtons::YesNoCancel:
        return {yes, no, cancel};
    case MsgButtons::YesNo:
        return {yes, no};
    case MsgButtons::RetryCancel:
        return {retry, cancel};
    }
    // Reached only by a value outside the enumeration; message() takes first() of the list and so
    // needs at least one button.
    return {ok};
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

void PrepareFileDialog(QFileDialog &dialog, const OpenFileRequest &request)
{
    dialog.setWindowTitle(request.title);
    dialog.setDirectory(request.directory);
    dialog.setNameFilters(request.filters);
    // An index outside the list, such as -1, selects nothing and leaves the choice to the dialog.
    // The filters must be set before one of them can be selected.
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.selectedFilter));
    if (!request.initialName.isEmpty())
        dialog.selectFile(request.initialName);
}

// Forty full-width characters: wider than a message box keeps by itself,
// narrow enough for a small screen.
int WidestMessageLine(const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(QString(40, QChar(0x3042)));
}

} // namespace

QString WrapEvenly(const QString &text, const QFont &font, int widest)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    for (QString paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        const int width = metrics.horizontalAdvance(paragraph);
        if (width <= widest) {
            lines.append(paragraph);
            continue;
        }
        // Both divisions round up, and widest must be above zero. With width 1000 and widest 400,
        // count is 1399 / 400 = 3 and the even share is 1002 / 3 = 334, so three lines of similar
        // length replace two full ones and a short rest.
        const int count = (width + widest - 1) / widest;
        // One full-width character of room, as breaks fall between characters.
        const int lineWidth = (width + count - 1) / count + metrics.horizontalAdvance(QChar(0x3042));
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each line needs its width before the next createLine(), because the width decides how
        // much text the line takes; an invalid line marks the end of the paragraph. Trimming drops
        // the blanks left at a break. Words are not split, so one longer than lineWidth gives a
        // wider line.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// The arrow while a question is open over the busy pointer; the busy
// pointer's owner gets it back when the question is answered.
class ArrowWhileAsking {
public:
    // Qt keeps override cursors on a stack. m_pushed records whether the arrow was put there, so
    // that the destructor never takes off a cursor that belongs to someone else.
    ArrowWhileAsking() : m_pushed(QApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;

private:
    bool m_pushed;
};

} // namespace

int GuiPrompt::message(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons)
{
    QMessageBox box(IconOf(icon), title, text, QMessageBox::NoButton, DialogOwner());
    // The label is found by the object name Qt gives it inside the box. If there is no such child,
    // the box keeps the unwrapped text from its constructor.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // Our own even breaks, and a label wide enough that Qt adds none of its own.
        const QFontMetrics metrics = label->fontMetrics();
        const QString wrapped = WrapEvenly(text, label->font(), WidestMessageLine(metrics));
        int longest = 0;
        for (const QString &line : wrapped.split(QLatin1Char('\n')))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        box.setText(wrapped);
        label->setMinimumWidth(longest + metrics.averageCharWidth());
    }
    const QList<ButtonSpec> specs = ButtonsOf(buttons);
    QList<QAbstractButton *> added;
    for (const ButtonSpec &button : specs) {
        // Only Cancel (or a lone OK) may answer Esc and the close box; Abort/Retry/Ignore
        // and Yes/No need a choice, so their buttons carry no rejecting role.
        const auto role = button.result == Cancel ? QMessageBox::RejectRole : QMessageBox::ActionRole;
        added.append(box.addButton(QString::fromUtf8(button.text), role));
    }
    box.setDefaultButton(qobject_cast<QPushButton *>(added.first()));
    if (specs.size() == 1)
        box.setEscapeButton(added.first());
    {
        const ArrowWhileAsking arrow;
        box.exec();
    }
    // added and specs run in the same order, so the clicked button's index picks its result. An
    // index of -1 falls back to the last entry, for example Cancel for OkCancel.
    const qsizetype index = added.indexOf(box.clickedButton());
    return index >= 0 ? specs.at(index).result : specs.last().result;
}

std::optional<QString> GuiPrompt::input(const QString &title, const QString &label, const QString &value)
{
    // Built by hand rather than with QInputDialog::getText so the buttons carry
    // the same Japanese captions as the message boxes.
    QInputDialog dialog(DialogOwner());
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    const ArrowWhileAsking arrow;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

OpenFileAnswer GuiPrompt::openFiles(const OpenFileRequest &request)
{
    QFileDialog dialog(DialogOwner());
    PrepareFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const ArrowWhileAsking arrow;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles(), int(request.filters.indexOf(dialog.selectedNameFilter()))};
}

QString GuiPrompt::saveFile(const OpenFileRequest &request)
{
    QFileDialog dialog(DialogOwner());
    PrepareFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks its own overwrite question, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const ArrowWhileAsking arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

PrinterAnswer GuiPrompt::choosePrinter(const PrinterChoice &current)
{
    QPrinter printer(QPrinter::HighResolution);
    // The current choice goes in before the dialog is built on the printer. The dialog writes the
    // user's selection back into the same object, which PrinterChoiceOf reads afterwards.
    ApplyPrinterChoice(printer, current);
    QPrintDialog dialog(&printer, DialogOwner());
    const ArrowWhileAsking arrow;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (!printer.isValid())
        return {PrinterOutcome::Failed, {}, QStringLiteral("このﾌﾟﾘﾝﾀは使用できません。"), 0};
    return {PrinterOutcome::Chosen, PrinterChoiceOf(printer), {}, 0};
}

void GuiPrompt::setBusy(bool busy)
{
    if (busy) {
        // Only the steps from 0 to 1 and from 1 to 0 touch the cursor: on, on, off, off sets it
        // once and restores it once. A surplus off at depth 0 does nothing, so it cannot remove
        // another owner's cursor.
        if (m_busyDepth++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0 && --m_busyDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace quilvo
