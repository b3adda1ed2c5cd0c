#include "RenderTest.h"

#include "TavError.h"

namespace tavix {

void runRenderTest(const QString &)
{
    throw TavError::storage(QStringLiteral("UI render test is not available in this build."));
}

} // namespace tavix
