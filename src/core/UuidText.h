#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <string_view>

namespace tavix {

// The stored text form of UUIDs: 36 characters, hexadecimal digits in groups
// 8-4-4-4-12 joined by '-'. Either case is read; upper case is written.
namespace UuidText {

std::optional<QUuid> parse(std::string_view text);
std::optional<QUuid> parse(const QString &text);
QString format(const QUuid &uuid);

} // namespace UuidText

} // namespace tavix
