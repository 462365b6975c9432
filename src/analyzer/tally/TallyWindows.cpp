/*
 * Builds the tally window an index stands for as a local object, wires its output request to the
 * caller's hook and runs it until it closes. The grid windows count while they are constructed, so
 * they are executed only if that first run did not already unload them.
 */
#include "analyzer/tally/TallyWindows.h"
#include "analyzer/tally/frmSyukei.h"
#include "analyzer/tally/frmSyukeiC.h"
#include "analyzer/tally/frmSyukeiC2.h"
#include "analyzer/tally/frmSyukeiG.h"

namespace quilvo {

namespace {

using OutputHook = std::function<void(QWidget &window)>;

template <class Window> void ConnectOutput(Window &window, const OutputHook &output)
{
    // The hook is copied into the connection, which ends with the window, its context object.
    QObject::connect(&window, &Window::outputRequested, &window, [&window, output] { output(window); });
}

// A run aborted while loading has unloaded the window already.
template <class Window>
void RunGridWindow(BrowseContext &context, QWidget *parent, const OutputHook &output, const StoreTalliesOpener &server)
{
    Window window(context, parent, server);
    ConnectOutput(window, output);
    if (!window.unloaded())
        window.exec();
}

} // namespace

void OpenTallyWindow(int index, BrowseContext &context, QWidget *parent, const OutputHook &output,
                     const StoreTalliesOpener &server)
{
    switch (index) {
    case 0:
        RunGridWindow<frmSyukei>(context, parent, output, server);
        break;
    case 1:
        RunGridWindow<frmSyukeiC2>(context, parent, output, server);
        break;
    case 2: {
        // The braces end the window's life inside this case, so later labels do not jump over its
        // construction.
        frmSyukeiG window(context, parent, server);
        ConnectOutput(window, output);
        window.exec();
        break;
    }
    case 3:
        RunGridWindow<frmSyukeiC>(context, parent, output, server);
        break;
    default:
        break;
    }
}

} // namespace quilvo
