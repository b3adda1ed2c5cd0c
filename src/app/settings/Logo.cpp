#include "Logo.h"

#include "model/AppModel.h"
#include "desktop/Desktop.h"
#include "PdfLogo.h"
#include "TavError.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace tavix::Logo {

namespace {

TavError refused()
{
    return TavError::invalid(QStringLiteral("Choose a valid logo smaller than 10 MB."));
}

} // namespace

QImage image(const QByteArray &bytes)
{
    const std::optional<PdfLogo> logo = PdfLogo::decode(bytes);
    return logo ? logo->image : QImage();
}

QByteArray read(const QString &path)
{
    const QFileInfo info(path);
    // Only a plain file: reading a device or a pipe could block for ever.
    if (info.exists() && (!info.isFile() || info.size() > maxBytes))
        throw refused();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // One byte more than allowed tells a file that grew since it was measured.
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(file.errorString().toStdString());
    if (bytes.size() > maxBytes || image(bytes).isNull())
        throw refused();
    return bytes;
}

std::optional<QByteArray> choose(AppModel &model)
{
    const std::optional<QString> path = desktop().chooseOpenFile(
        model.text(QStringLiteral("Upload logo")),
        {model.text(QStringLiteral("Logo images")) + QStringLiteral(" (*.png *.jpg *.jpeg *.pdf)")});
    if (!path || path->isEmpty())
        return std::nullopt;
    std::optional<QByteArray> bytes;
    model.report([&] { bytes = read(*path); });
    return bytes;
}

} // namespace tavix::Logo
