#include "SelfTest.h"

#include "CommandLine.h"
#include "IntegrationSelfTest.h"
#include "PDFSelfTest.h"
#include "SelfTestFiles.h"

namespace tavix {

void runSelfTestWith(const QString &folder, QTextStream &out, const Store::RenderFunction &render)
{
    // Another user could have made the default name in the shared temporary
    // folder first; a folder named on the command line is the caller's choice.
    if (folder == CommandLine::defaultSelfTestFolder())
        SelfTest::preparePrivateFolder(folder);
    runIntegrationSelfTest(folder, out, render);
}

void runSelfTest(const QString &folder)
{
    QTextStream out(stdout);
    runSelfTestWith(folder, out, renderInvoicePDF);
}

} // namespace tavix
