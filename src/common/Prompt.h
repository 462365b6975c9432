#pragma once
// The one seam through which everything asks or tells the user.
// The GUI installs a QMessageBox/QFileDialog implementation; tests install a
// scripted one. Core code never includes a widget.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace quilvo {

enum class MsgIcon { None, Stop, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// Button results, numbered as the message box codes callers store and compare.
enum MsgResult : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct OpenFileRequest {
    QString title;
    QString directory;       // initial directory
    QString initialName;     // initial file name or pattern
    QStringList filters;     // "text (*.log)" entries, in order
    int selectedFilter = 0;  // index into filters
    bool multiple = false;
};

struct OpenFileAnswer {
    QStringList paths;       // absolute paths in the order chosen; empty on cancel
    int selectedFilter = 0;
};

enum class PageOrientation { Portrait, Landscape };
enum class PrintColour { Colour, GreyScale };

// Where and how a print goes, as the printer dialog leaves it. The printing
// window applies it to its printer; the core only carries it.
struct PrinterChoice {
    QString printerName;    // empty: the system's default printer
    QString outputFileName; // not empty: a PDF file instead of a printer
    PageOrientation orientation = PageOrientation::Portrait;
    PrintColour colour = PrintColour::Colour;
    QSizeF pageSizePoints;  // empty: the printer's own page size
    int copies = 1;
};

enum class PrinterOutcome { Cancelled, Chosen, Failed };

struct PrinterAnswer {
    PrinterOutcome outcome = PrinterOutcome::Cancelled;
    PrinterChoice choice;  // Chosen: the dialog's settings
    QString errorText;     // Failed: why the printer cannot be used
    int errorNumber = 0;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    // Modal message box; returns a MsgResult.
    virtual int message(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) = 0;
    // Single-line input; nullopt on cancel.
    virtual std::optional<QString> input(const QString &title, const QString &label, const QString &value) = 0;
    virtual OpenFileAnswer openFiles(const OpenFileRequest &request) = 0;
    // Save dialog; empty on cancel.
    virtual QString saveFile(const OpenFileRequest &request) = 0;
    // Busy pointer on or off (no-op where there is no pointer).
    virtual void setBusy(bool busy) = 0;
    // Printer dialog opened with current; where there is no dialog, cancelled.
    virtual PrinterAnswer choosePrinter(const PrinterChoice & /*current*/) { return {}; }
};

// The installed prompt. Never null: before installation a prompt that
// answers every question with its first button and records nothing is used.
Prompt &prompt();
// Installs p (not owned) and returns the previous one; nullptr restores the default.
Prompt *installPrompt(Prompt *p);

} // namespace quilvo
