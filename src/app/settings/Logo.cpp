#include "Logo.h"

#include "model/AppModel.h"
#include "desktop/Desktop.h"
#include "PdfLogo.h"
#include "TavError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace tavix::Logo {

namespace {

TavError refused()
{
    return TavError::invalid(QStringLiteral("Choose a valid logo smaller than 10 MB."));
}

// Whether the bytes hold one of the kinds the dialog offers, judged by their
// content and never by the file's name: a TIFF renamed "logo.png" is still a
// TIFF. A PDF's header may follow up to 1024 bytes of other data.
bool isOfferedKind(const QByteArray &bytes)
{
    if (bytes.left(1024).contains("%PDF-"))
        return true;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return format == "png" || format == "jpeg";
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
    if (bytes.size() > maxBytes || !isOfferedKind(bytes) || image(bytes).isNull())
        throw refused();
    return bytes;
}

std::optional<QByteArray> choose(AppModel &model)
{
    const std::optional<QString> path = desktop().chooseOpenFile(
        model.text(QStringLiteral("Upload logo")),
        {model.text(QStringLiteral("Logo images")) + QStringLiteral(" (*.png *.jpg *.jpeg *.pdf)")}, QString());
    if (!path || path->isEmpty())
        return std::nullopt;
    std::optional<QByteArray> bytes;
    model.report([&] { bytes = read(*path); });
    return bytes;
}

} // namespace tavix::Logo
