#include "analyzer/tally/TallyWindows.h"
#include "analyzer/tally/frmSyukei.h"
#include "analyzer/tally/frmSyukeiC.h"
#include "analyzer/tally/frmSyukeiC2.h"
#include "analyzer/tally/frmSyukeiG.h"

namespace quilvo {

namespace {

// A run aborted while loading has unloaded the window already.
template <class Window> void RunGridWindow(BrowseContext &context, QWidget *parent)
{
    Window window(context, parent);
    if (!window.unloaded())
        window.exec();
}

} // namespace

void OpenTallyWindow(int index, BrowseContext &context, QWidget *parent)
{
    switch (index) {
    case 0:
        RunGridWindow<frmSyukei>(context, parent);
        break;
    case 1:
        RunGridWindow<frmSyukeiC2>(context, parent);
        break;
    case 2: {
        frmSyukeiG window(context, parent);
        window.exec();
        break;
    }
    case 3:
        RunGridWindow<frmSyukeiC>(context, parent);
        break;
    default:
        break;
    }
}

} // namespace quilvo
