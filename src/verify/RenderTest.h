#pragma once

#include <QString>

namespace tavix {

// The interface render test behind "--render-ui": draws the main screens with
// their own throw-away data into PNG images in `folder`. Returns normally on
// success; throws the first failure.
void runRenderTest(const QString &folder);

} // namespace tavix
