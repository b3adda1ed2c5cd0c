#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace tavix {

class AppModel;

// The business logo as the settings and the setup take it from a file: a
// PNG, a JPEG or a PDF (whose first page the invoice draws), at most
// 10,000,000 bytes, stored as the file's own bytes.
namespace Logo {

inline constexpr qint64 maxBytes = 10'000'000;

// The image the bytes show; null when they do not decode.
QImage image(const QByteArray &bytes);

// Reads a chosen file. Its size is checked before anything is read, so a huge
// file chosen by mistake is never loaded. Throws TavError "Choose a valid logo
// smaller than 10 MB." for a file too large, one whose content is not a PNG, a
// JPEG or a PDF (whatever its name), or one that does not decode, and the
// system's message when the file cannot be read.
QByteArray read(const QString &path);

// Asks for a logo file through the desktop's open dialog, which offers PNG,
// JPEG and PDF files, and reads it. No value when the user cancels, or after
// a failure, whose message is then in the controller's alert.
std::optional<QByteArray> choose(AppModel &model);

} // namespace Logo

} // namespace tavix
