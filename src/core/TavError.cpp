/*
 * Formats an error's kind and message as text.
 */
#include "TavError.h"

namespace tavix {

// A single arg() call leaves a "%1" inside the message untouched.
QString TavError::describe() const
{
    const char *name = m_kind == Kind::Invalid ? "invalid" : "storage";
    return QStringLiteral("%1(\"%2\")").arg(QLatin1String(name), m_message);
}

} // namespace tavix
