#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tavix {

// The interface render test behind "--render-ui": seeds a fresh data folder
// ("UI-Data-<UUID>" inside `folder`) through the controller, draws the main
// screens with the real widgets into thirteen PNG images in `folder` and
// prints one pass line. The interface language the controller started with
// is set back on every way out. Returns normally on success; throws the
// first failure.
void runRenderTest(const QString &folder);

namespace RenderTest {

struct Render
{
    QString name; // the image's file name without ".png"
    int width;
    int height;
};

// The thirteen renders in the order they are drawn.
const std::vector<Render> &renders();

} // namespace RenderTest

} // namespace tavix
